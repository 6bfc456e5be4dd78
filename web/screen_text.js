// The file chooser read from the text on the screen (the program's cells,
// read back by glyph): its title, its highlighted entry and its path line,
// for the page's live region. The chooser is the window whose top border
// holds a title; its entries stand in lists inside it, the highlighted one
// between ► and ◄; the path line is in the window below it.
'use strict';

const scrviewScreenText = (() => {
  const isBox = (ch) => ch >= '\u2500' && ch <= '\u257F';

  // The text of the cells from column `from` to before `to`, trimmed.
  const textOf = (row, from, to) => row.slice(from, to).join('').trim();

  // screen: { rows: [80 characters each] } or null -> { title, entry, path } or null.
  function chooser(screen) {
    if (!screen) return null;
    const rows = screen.rows.map((row) => Array.from(row));
    for (let top = 0; top < rows.length; ++top) {
      const left = rows[top].indexOf('\u2554');  // ╔
      const right = left < 0 ? -1 : rows[top].indexOf('\u2557', left);  // ╗
      if (right < 0) continue;
      const title = rows[top].slice(left + 1, right).filter((ch) => !isBox(ch)).join('').trim();
      if (!title) continue;
      let bottom = top + 1;
      while (bottom < rows.length && rows[bottom][left] !== '\u255A') ++bottom;  // ╚
      if (bottom >= rows.length) return null;
      // The highlighted entry of the rightmost list: a list opened beside
      // the files (the drives) is the one that takes the keys.
      let entry = null;
      let entryColumn = -1;
      for (let y = top + 1; y < bottom; ++y) {
        for (let x = left + 1; x < right; ++x) {
          if (rows[y][x] !== '\u25BA') continue;  // ►
          const end = rows[y].indexOf('\u25C4', x + 1);  // ◄
          if (end < 0 || end > right || x <= entryColumn) continue;
          entry = textOf(rows[y], x + 1, end);
          entryColumn = x;
        }
      }
      if (entry === null) return null;
      let pathTop = bottom + 1;
      while (pathTop < rows.length && rows[pathTop][left] !== '\u2554') ++pathTop;
      let path = '';
      if (pathTop + 1 < rows.length) {
        const row = rows[pathTop + 1];
        const end = row.indexOf('\u2551', left + 1);  // ║
        path = textOf(row, left + 1, end < 0 ? row.length : end);
      }
      return { title, entry, path };
    }
    return null;
  }

  return { chooser };
})();
