#include "frontend/host_options.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/dos/host_command_line.h"
#include "platform/kamenicky.h"

namespace frontend {

const char* const kVersionText = "scrview 0.1.0\n";

const char* const kScrviewIntroText =
    R"(usage: scrview [HOST OPTIONS] [ARGUMENT]

Shows SCR pictures (640 x 350, 16 colours) on an emulated PC. ARGUMENT is the
DOS command line: a picture to show, "/NS" for the file chooser at once, or
nothing for a slide show of the current directory. Every word that starts
with "--" is a host option; the other words, joined with single blanks, are
the argument. A word that names an existing host file ("My picture.scr",
~/pics/obr.scr, /abs/path/x.scr) is given as that file's DOS path: drive,
directories and 8.3 names (NAME~N.EXT for long ones).

)";

const char* const kHostOptionsText =
    R"(Host options:
  --drive X=DIR        map drive X: to the host directory DIR (repeatable);
                       without any, C: is the host root /. The current
                       directory is the working directory on the drive that
                       holds it; outside every drive it is C:\ (the first
                       hard drive's root when C: is not mapped). One that
                       DOS cannot name there (deeper than 63 characters, or
                       beneath a directory that cannot be read) is the root
                       of a drive of its own, the first free letter from C:,
                       as is the directory of such a host file in ARGUMENT
  --headless           no window and no sound; a virtual clock
  --keys SCRIPT        keys to type in a headless run (see below);
  --keys @FILE         the script read from FILE, a regular file of at most
                       1 MB
  --screenshot FILE.png
                       write the screen as PNG when the program ends
  --time HH:MM:SS      start of the virtual clock, 00:00:00 to 23:59:59
                       (default 12:00:00)
  --scale N            window size factor (1 to 8)
  --fullscreen         start in full screen (Alt+Enter toggles it)
  --no-aspect          square pixels instead of a 4:3 picture
  --mute               no sound
  --renderer auto|gpu|software
                       how the window draws: auto (the default) takes the GPU
                       but draws on the processor where GL would run there
                       too; gpu and software force one
  --help, --version    this text; the version

Key script: tokens separated by blanks, done in order.
  Enter Esc Tab Backspace Space Up Down Left Right Home End PgUp PgDn Ins
  Del F1 ... F12       a key (any case), typed when the keyboard buffer is empty
  'text'               its characters typed one by one, in the Kamenicky code
                       page; inside the quotes \xNN is the raw byte NN, \' a
                       quote and \\ a backslash
  wait:SECONDS         that much machine time passes, 0 up to a year, in
                       steps of 1 ms (e.g. wait:0.5, wait:2e-3)
  snap:FILE.png        the screen now, as PNG; right after a key, once the
                       program has dealt with it (at the poll where a next key
                       would be typed, or at the program's end)
The virtual clock moves 1 ms at every keyboard poll and clock read. A run whose
script is used up while the program waits 60 s more for a key ends with
status 2.

Exit status: 0 at a regular end, 1 on an error of the program ("PROGRAM:
MESSAGE"), 2 on a bad command line or a used-up key script.
)";

const std::string kUsageText = std::string(kScrviewIntroText) + kHostOptionsText;

namespace {

constexpr int kLongestScale = 8;

// Exactly `digits` decimal digits: no sign, no blank.
std::optional<int64_t> ParseNumber(const std::string& text, size_t digits) {
  if (text.size() != digits) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

platform::DriveMapping ParseDrive(const std::string& value) {
  namespace fs = std::filesystem;
  if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0]))) {
    throw UsageError("--drive needs X=DIR with a drive letter X, not '" + value + "'");
  }
  std::error_code error;
  const fs::path dir = fs::absolute(value.substr(2), error);
  if (error || !fs::is_directory(dir, error)) {
    throw UsageError("--drive " + value + ": " + value.substr(2) + " is no directory");
  }
  return platform::DriveMapping{
      static_cast<char>(std::toupper(static_cast<unsigned char>(value[0]))),
      fs::weakly_canonical(dir, error)};
}

int ParseScale(const std::string& value) {
  int scale = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || scale < 1 ||
      scale > kLongestScale) {
    throw UsageError("--scale needs a whole number from 1 to " + std::to_string(kLongestScale) +
                     ", not '" + value + "'");
  }
  return scale;
}

Renderer ParseRenderer(const std::string& value) {
  if (value == "auto") return Renderer::kAuto;
  if (value == "gpu") return Renderer::kGpu;
  if (value == "software") return Renderer::kSoftware;
  throw UsageError("--renderer needs auto, gpu or software, not '" + value + "'");
}

bool EndsWithPng(const std::string& name) {
  if (name.size() <= 4) return false;
  std::string suffix = name.substr(name.size() - 4);
  for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return suffix == ".png";
}

// Builds the DOS command tail, which the program reads through
// platform::CommandTail, from the words that are no host options, with the
// drives of their own that its host paths need.
void SetCommandTail(const std::vector<std::string>& words, HostOptions& options) {
  platform::MachineConfig config;
  config.drives = options.drives;
  const platform::dos::HostCommandTail tail = platform::dos::CommandTailOfHostWords(config, words);
  if (tail.fault == platform::dos::TailFault::kNotInCodePage) {
    std::string shown;
    platform::AppendUtf8(shown, tail.unmapped);
    throw UsageError("the argument has a character the Kamenicky code page lacks: '" + shown + "'");
  }
  if (tail.fault == platform::dos::TailFault::kTooLong) {
    throw UsageError("the argument is longer than the " +
                     std::to_string(platform::dos::kMaxCommandTailBytes) +
                     " bytes of a DOS command line");
  }
  options.command_tail = tail.tail;
  options.own_drives = std::move(config.own_drives);
}

}  // namespace

std::optional<int64_t> ParseTimeOfDay(const std::string& text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const auto h = ParseNumber(text.substr(0, 2), 2);
  const auto m = ParseNumber(text.substr(3, 2), 2);
  const auto s = ParseNumber(text.substr(6, 2), 2);
  if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
  return ((*h * 60 + *m) * 60 + *s) * 1000;
}

HostOptions ParseHostOptions(const std::vector<std::string>& args, const std::string& program) {
  HostOptions options;
  for (const std::string& arg : args) {
    if (arg == "--help") options.request = Request::kHelp;
    if (arg == "--version" && options.request == Request::kRun) options.request = Request::kVersion;
  }
  if (options.request != Request::kRun) return options;

  std::vector<std::string> tail_words;
  std::optional<std::string> keys_argument;
  bool time_given = false;
  using Handler = std::function<void(const std::string&)>;
  const std::map<std::string, Handler> with_value = {
      {"--drive",
       [&](const std::string& v) {
         const platform::DriveMapping drive = ParseDrive(v);
         for (const auto& d : options.drives) {
           if (d.letter == drive.letter) {
             throw UsageError(std::string("drive ") + drive.letter + ": is mapped twice");
           }
         }
         options.drives.push_back(drive);
       }},
      {"--keys", [&](const std::string& v) { keys_argument = v; }},
      {"--screenshot",
       [&](const std::string& v) {
         if (!EndsWithPng(v)) throw UsageError("--screenshot needs a file name ending in .png");
         options.screenshot_file = v;
       }},
      {"--time",
       [&](const std::string& v) {
         const auto ms = ParseTimeOfDay(v);
         if (!ms) throw UsageError("--time needs HH:MM:SS, not '" + v + "'");
         options.start_ms = *ms;
         time_given = true;
       }},
      {"--scale", [&](const std::string& v) { options.window.scale = ParseScale(v); }},
      {"--renderer", [&](const std::string& v) { options.window.renderer = ParseRenderer(v); }},
  };
  const std::map<std::string, std::function<void()>> switches = {
      {"--headless", [&] { options.display = Display::kHeadless; }},
      {"--fullscreen", [&] { options.window.screen = Screen::kFullscreen; }},
      {"--no-aspect", [&] { options.window.aspect = Aspect::kSquarePixels; }},
      {"--mute", [&] { options.window.sound = Sound::kMuted; }},
  };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      tail_words.push_back(arg);
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (auto it = switches.find(name); it != switches.end()) {
      if (equals != std::string::npos) throw UsageError(name + " takes no value");
      it->second();
    } else if (auto with = with_value.find(name); with != with_value.end()) {
      if (equals != std::string::npos) {
        with->second(arg.substr(equals + 1));
      } else if (i + 1 < args.size()) {
        with->second(args[++i]);
      } else {
        throw UsageError(name + " needs a value");
      }
    } else {
      throw UsageError("unknown option " + name + " (see " + program + " --help)");
    }
  }

  if (keys_argument) {
    if (options.display != Display::kHeadless) throw UsageError("--keys needs --headless");
    try {
      options.script = ParseKeyScript(KeyScriptText(*keys_argument));
    } catch (const KeyScriptError& error) {
      throw UsageError(error.what());
    }
  }
  if (time_given && options.display != Display::kHeadless) {
    throw UsageError("--time needs --headless; the window shows the host's time");
  }
  SetCommandTail(tail_words, options);
  return options;
}

}  // namespace frontend
