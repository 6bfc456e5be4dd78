// The extension scrview._scrview: the calls of scr_calls.h for Python, with
// bytes-like arguments, the module's exceptions and warning, and the GIL
// released while a picture is converted.
#include <pybind11/pybind11.h>
#include <pybind11/stl/filesystem.h>

#include <string>
#include <string_view>
#include <utility>

#include "convert/scr_codec.h"
#include "ega/screen.h"
#include "scr_calls.h"

namespace py = pybind11;

namespace {

// The bytes of a bytes-like argument (bytes, bytearray, memoryview, an
// array of bytes), seen in place, or of a sequence of ints 0-255 such as a
// list, copied.
class ByteArgument {
 public:
  // The buffer protocol is tried first, so an object that has it never falls through to the
  // item-by-item loop: an array of 8-byte ints is refused, not read as a list. Whatever has no
  // buffer and is no str must be iterable, which lets a generator through as well as a list.
  ByteArgument(const py::handle& value, const char* name) {
    if (PyObject_CheckBuffer(value.ptr())) {
      // C-contiguous lets view() hand out the memory as one run of len bytes. A memoryview with a
      // step, such as m[::2], has gaps and raises Python's own error here. No writable buffer is
      // asked for, so read-only bytes will do.
      if (PyObject_GetBuffer(value.ptr(), &buffer_, PyBUF_C_CONTIGUOUS) != 0) {
        throw py::error_already_set();
      }
      held_ = true;
      // len counts bytes, not items: 16 ints of 4 bytes would otherwise arrive as a palette of 64
      // bytes.
      if (buffer_.itemsize != 1) {
        throw py::type_error(std::string(name) + " must hold bytes, not items of " +
                             std::to_string(buffer_.itemsize) + " bytes");
      }
      return;
    }
    // A str has no buffer but can be iterated, each item being a str again. Stopped here, it gets
    // a message that names the argument, and an empty str does not pass as empty data.
    if (py::isinstance<py::str>(value)) {
      throw py::type_error(std::string(name) + " must be bytes or a sequence of ints, not str");
    }
    for (const py::handle item : py::iter(value)) {
      // Read as a long so that the range check sees the number itself: 256 or -1 cut down to a
      // char first would pass as 0 or 255.
      const long byte = py::cast<long>(item);
      if (byte < 0 || byte > 255) {
        throw py::value_error(std::string(name) + " holds " + std::to_string(byte) +
                              ", which is no byte (0-255)");
      }
      copy_ += static_cast<char>(byte);
    }
  }
  // A Py_buffer must be released once for each time it was got; a copy of this object would
  // release the same one again.
  ByteArgument(const ByteArgument&) = delete;
  ByteArgument& operator=(const ByteArgument&) = delete;
  // Releasing a buffer is a call into Python, so the object must go out of scope with the GIL
  // held.
  ~ByteArgument() {
    if (held_) PyBuffer_Release(&buffer_);
  }

  // The view points into the caller's buffer or into copy_, so it may be used only while this
  // object lives. While a buffer is held, Python refuses to resize a bytearray behind it.
  std::string_view view() const {
    if (!held_) return copy_;
    return {static_cast<const char*>(buffer_.buf), static_cast<size_t>(buffer_.len)};
  }

 private:
  Py_buffer buffer_{};
  bool held_ = false;
  std::string copy_;
};

// A picture as Python sees it: its bytes made once.
struct PythonPicture {
  // Python objects, so a PythonPicture may be made, copied and destroyed only with the GIL held.
  // Work without the GIL uses scrview_python::Picture instead.
  py::bytes palette;
  py::bytes attributes;
  size_t file_bytes = 0;
  bool header_complete = true;
  bool complete = true;
  std::string warning;
};

// Needs the GIL, since it makes two bytes objects: 16 bytes of palette and 640 x 350 = 224000 of
// attributes. Both are copies, so the picture passed in may go afterwards.
PythonPicture ToPython(const scrview_python::Picture& picture) {
  return {py::bytes(reinterpret_cast<const char*>(picture.colours.data()), picture.colours.size()),
          py::bytes(picture.attributes),
          picture.file_bytes,
          picture.header_complete,
          picture.complete,
          picture.warning};
}

// The image as an SCR picture, the GIL released while it is converted.
PythonPicture ConvertReleased(const convert::DecodedImage& image,
                              const convert::ImageOptions& options) {
  scrview_python::Picture picture;
  {
    // Until the closing brace nothing may touch a Python object; the image and the options are
    // plain C++ values. The GIL is taken back at the brace, also when Convert throws, so the
    // exception is translated with it held.
    py::gil_scoped_release released;
    picture = scrview_python::Convert(image, options);
  }
  return ToPython(picture);
}

// Returned as a std::string, the data would be decoded by pybind11 as UTF-8 into a str, which
// fails for arbitrary bytes.
py::bytes ToBytes(const std::string& bytes) { return py::bytes(bytes); }

// A new exception or warning class named MODULE.NAME.
py::handle NewClass(const char* name, const char* doc, PyObject* base) {
  // The name must have a dot: what stands before the last one becomes the class's __module__. The
  // result is a new reference, which the returned handle passes on without ever dropping it.
  PyObject* made = PyErr_NewExceptionWithDoc(name, doc, base, nullptr);
  if (made == nullptr) throw py::error_already_set();
  return made;
}

}  // namespace

PYBIND11_MODULE(_scrview, m) {
  m.doc() =
      "SCR pictures: one screen of the EGA 640 x 350, 16-colour mode, a 16-byte palette and "
      "four bit planes (112016 bytes). Read, write and convert them as scrconv does.";
  m.attr("__version__") = SCRVIEW_VERSION;
  // Each docstring starts with its signature in Python's terms: bytes for
  // any bytes-like argument or sequence of ints.
  py::options signatures;
  // The setting holds until the options object is destroyed at the end of this function, so it
  // covers every definition below.
  signatures.disable_function_signatures();
  m.attr("WIDTH") = ega::kScreenWidth;
  m.attr("HEIGHT") = ega::kScreenHeight;
  // The 16 bytes of palette and four planes of 640 x 350 / 8 = 28000 bytes: 112016.
  m.attr("FILE_BYTES") = scrview_python::ScrFileBytes();

  // The classes live as long as the process: the translator and the
  // warning hold them without counting.
  static const py::handle scr_error =
      NewClass("scrview.ScrError",
               "Bytes that are no SCR picture; the message says why, as scrconv does "
               "(\"palette byte 3 is 200 (at most 63)\").",
               PyExc_ValueError);
  static const py::handle short_file_warning = NewClass(
      "scrview.ShortFileWarning",
      "An SCR file shorter than a picture: it is shown with the blanks that the viewer shows "
      "for the missing bytes.",
      PyExc_UserWarning);
  m.attr("ScrError") = scr_error;
  m.attr("ShortFileWarning") = short_file_warning;
  // pybind11 takes a plain function pointer here, so the lambda can capture nothing and reaches
  // the class through the static above. An exception that neither catch names leaves the lambda
  // again, and pybind11 offers it to the translators registered earlier, which turn std::bad_alloc
  // into MemoryError.
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const convert::ScrError& error) {
      // ScrError derives from ValueError, so a caller who catches ValueError gets both kinds, and
      // one who catches ScrError gets only faults of the file's bytes.
      PyErr_SetString(scr_error.ptr(), error.what());
    } catch (const scrview_python::ArgumentError& error) {
      PyErr_SetString(PyExc_ValueError, error.what());
    }
  });

  // No constructor is bound, so Python gets a Picture only from the calls below, and its fields
  // are read-only.
  py::class_<PythonPicture>(m, "Picture",
                            "An SCR picture: its palette and the attribute of each pixel.")
      .def_readonly("palette", &PythonPicture::palette,
                    "The 16 EGA colours (0-63) of the attributes 0-15, as bytes.")
      .def_readonly("attributes", &PythonPicture::attributes,
                    "The attribute (0-15) of each of the 640 x 350 pixels, row after row, as "
                    "bytes.")
      .def_property_readonly(
          "width", [](const PythonPicture&) { return ega::kScreenWidth; },
          "The width in pixels, 640.")
      .def_property_readonly(
          "height", [](const PythonPicture&) { return ega::kScreenHeight; },
          "The height in pixels, 350.")
      .def_readonly("file_bytes", &PythonPicture::file_bytes,
                    "The size of the bytes it was decoded from (112016 when converted).")
      .def_readonly("header_complete", &PythonPicture::header_complete,
                    "False when the file is shorter than its palette: the palette is then the "
                    "default one.")
      .def_readonly("complete", &PythonPicture::complete,
                    "False when the file is shorter than a picture: the missing bytes are "
                    "blanks (0x20), as the viewer shows them.")
      .def_readonly("warning", &PythonPicture::warning,
                    "For a short file the warning that scrconv gives, else the empty string.")
      .def("__repr__", [](const PythonPicture& picture) {
        // A file of 100 bytes reads "short: 100 of 112016 bytes". pybind11 decodes the text as
        // UTF-8, so this source must be kept in UTF-8 for the multiplication sign.
        return picture.complete
                   ? std::string("<scrview.Picture 640 × 350>")
                   : "<scrview.Picture 640 × 350, short: " + std::to_string(picture.file_bytes) +
                         " of " + std::to_string(scrview_python::ScrFileBytes()) + " bytes>";
      });
  // pybind11 would name the extension module _scrview here; this gives the class the same public
  // home as the exceptions.
  py::getattr(m, "Picture").attr("__module__") = "scrview";

  m.def(
      "decode",
      [](const py::handle& data, bool warn) {
        PythonPicture picture;
        {
          // The inner scope gives the caller's buffer back before the warning, which can run
          // Python code such as a replaced warnings.showwarning. The picture has its own copies by
          // then.
          const ByteArgument bytes(data, "data");
          picture = ToPython(scrview_python::Decode(bytes.view()));
        }
        // The result is not 0 when the caller's filters turn the warning into an error; that
        // exception is then passed on and no picture is returned. Level 1 places the warning at
        // the Python line that called decode.
        if (warn && !picture.complete &&
            PyErr_WarnEx(short_file_warning.ptr(), picture.warning.c_str(), 1) != 0) {
          throw py::error_already_set();
        }
        return picture;
      },
      py::arg("data"), py::kw_only(), py::arg("warn") = true,
      "decode(data: bytes, *, warn: bool = True) -> Picture\n\n"
      "The picture that the viewer shows for the bytes of an SCR file.\n\n"
      "A short file gives the picture with its blanks, complete False and, unless warn is\n"
      "False, a ShortFileWarning. A palette byte above 63 raises ScrError.");
  m.def(
      "encode",
      [](const py::handle& palette, const py::handle& attributes) {
        // Only the kind of the arguments is checked here. Their lengths, 16 and 224000, are left
        // to Encode, whose ArgumentError becomes a ValueError.
        const ByteArgument colours(palette, "palette"), pixels(attributes, "attributes");
        return ToBytes(scrview_python::Encode(colours.view(), pixels.view()));
      },
      py::arg("palette"), py::arg("attributes"),
      "encode(palette: bytes, attributes: bytes) -> bytes\n\n"
      "The 112016 bytes of the SCR file of 16 EGA colours (0-63, attribute order) and\n"
      "640 x 350 attributes (0-15, row after row). Raises ValueError for others.");
  m.def(
      "from_image",
      [](const py::handle& rgb, int64_t width, int64_t height, const std::string& palette,
         const std::string& dither) {
        // The options come first, so a misspelt palette or dither is refused before any of the
        // image is read.
        const convert::ImageOptions options = scrview_python::ImageOptionsOf(palette, dither);
        const ByteArgument bytes(rgb, "rgb");
        // RgbImage is evaluated before ConvertReleased is entered, so it still runs with the GIL
        // held; only the conversion goes without. The 64-bit sizes let a width such as 3000000000
        // reach the check of the limits as it is.
        return ConvertReleased(scrview_python::RgbImage(bytes.view(), width, height), options);
      },
      py::arg("rgb"), py::arg("width"), py::arg("height"), py::kw_only(),
      py::arg("palette") = "best", py::arg("dither") = "fs",
      "from_image(rgb: bytes, width: int, height: int, *, palette: str = 'best', "
      "dither: str = 'fs') -> Picture\n\n"
      "An image of 3 bytes (R, G, B) a pixel, row after row, as an SCR picture, as scrconv\n"
      "converts it: kept exactly when it is 640 x 350 in at most 16 EGA colours, else\n"
      "fitted into the 4:3 screen, given a palette (palette: 'best' or 'default') and\n"
      "dithered (dither: 'fs' for Floyd-Steinberg, 'ordered' or 'none'). An image of more\n"
      "than 100 megapixels or 32768 pixels a side raises ValueError, as scrconv refuses it.");
  m.def(
      "from_indexed",
      [](const py::handle& indices, const py::handle& colours, int64_t width, int64_t height,
         const std::string& palette, const std::string& dither) {
        const convert::ImageOptions options = scrview_python::ImageOptionsOf(palette, dither);
        const ByteArgument pixels(indices, "indices"), rgb(colours, "colours");
        return ConvertReleased(
            scrview_python::IndexedImage(pixels.view(), rgb.view(), width, height), options);
      },
      py::arg("indices"), py::arg("colours"), py::arg("width"), py::arg("height"), py::kw_only(),
      py::arg("palette") = "best", py::arg("dither") = "fs",
      "from_indexed(indices: bytes, colours: bytes, width: int, height: int, *, "
      "palette: str = 'best', dither: str = 'fs') -> Picture\n\n"
      "An image of one index a pixel into colours (3 bytes, R, G, B, for each of up to 256)\n"
      "as an SCR picture: kept exactly, its indices the attributes, when it is 640 x 350 and\n"
      "its colours are at most 16 EGA colours; else converted as from_image does.");
  m.def(
      "four_thirds",
      [](const py::handle& palette, const py::handle& attributes, int scale) {
        const ByteArgument colours(palette, "palette"), pixels(attributes, "attributes");
        // Declared outside the released scope because ToBytes needs it once the GIL is back. Scale
        // 1 gives 640 x 480 x 3 = 921600 bytes, scale 2 four times as many.
        std::string rgb;
        {
          // view() reads only fields of the ByteArgument and calls nothing in Python, so it may be
          // used without the GIL. Both arguments outlive this scope and are released with the GIL
          // held.
          py::gil_scoped_release released;
          rgb = scrview_python::FourThirds(colours.view(), pixels.view(), scale);
        }
        return ToBytes(rgb);
      },
      py::arg("palette"), py::arg("attributes"), py::arg("scale") = 1,
      "four_thirds(palette: bytes, attributes: bytes, scale: int = 1) -> bytes\n\n"
      "The picture as a 4:3 monitor shows it, as scrconv --aspect writes it: 640n x 480n\n"
      "pixels (n the scale, 1-8) of 3 bytes (R, G, B), row after row, the rows stretched in\n"
      "linear light.");
  m.def(
      "palette_rgb",
      [](const py::handle& palette) {
        const ByteArgument colours(palette, "palette");
        return ToBytes(scrview_python::PaletteRgb(colours.view()));
      },
      py::arg("palette"),
      "palette_rgb(palette: bytes) -> bytes\n\n"
      "The 48 bytes (R, G, B) of 16 EGA colours, as the adapter shows them.");
  m.def(
      "is_scr",
      [](const py::handle& head, const std::filesystem::path& name) {
        // A head of FILE_BYTES + 1 bytes is enough to tell a longer file from one of exactly the
        // right size; cut at FILE_BYTES, the two would look alike.
        const ByteArgument bytes(head, "head");
        return scrview_python::IsScrFile(bytes.view(), name);
      },
      py::arg("head"), py::arg("name") = std::filesystem::path(),
      "is_scr(head: bytes, name: str | os.PathLike = '') -> bool\n\n"
      "Whether a file is an SCR picture, by the rule of scrconv and every plugin: a file\n"
      "that another format's signature claims is of that format; else a name (a str or\n"
      "path) ending in .scr, in any case, makes it one; else one that another format's\n"
      "name or header claims (TGA) is of that format; else it is one when it is exactly\n"
      "FILE_BYTES long and its palette is EGA colours, one dark and one not black. head\n"
      "is the file's bytes, all of them or the first FILE_BYTES + 1.");
}
