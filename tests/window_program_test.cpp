// The programs in a window on a private X server: each run headless first,
// with its keys scripted, to get the picture of its final screen from the
// PNG renderer; then the same program in a window, typed into from the
// desktop, must come to show that picture, and end as it did headless.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/picture_scale.h"
#include "platform/snapshot/png_file.h"
#include "tests/window_xserver.h"

namespace {

using Clock = std::chrono::steady_clock;
// Runs the built programs as child processes and compares what they show in a real window with
// what they draw without one. Start launches a program with chosen settings, Finish waits for its
// exit code, and Output reads what it wrote. A typical test takes the expected picture from a
// headless run's snapshot, opens the same program on the X server, types the same keys and polls
// the window until it matches. The server is shared by all tests, while files go into a directory
// of each test's own. This limit bounds the waits, so a hanging program fails its test instead of
// blocking the run.
constexpr int kGenerousMs = 30000;

// Filled in before the first test and torn down after the last; the tests read the display name
// from it.
window_test::XServer g_server;

// Starts the X server once for the whole run. A fatal failure in SetUp makes GoogleTest skip the
// tests, which could do nothing without a display.
class XServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(window_test::StartXServer(g_server, 1280, 1024, &error)) << error;
  }
  void TearDown() override { window_test::StopXServer(g_server); }
};

// The variable exists for its initializer, which registers the environment before the tests are
// run. GoogleTest takes ownership of the object and deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

struct ProgramRun {
  pid_t pid = -1;
  // Holds standard output; standard error goes to the same name with .err added.
  std::string output_path;
};

// Starts the program in dir with exactly these settings over a clean
// environment, its standard output going to a file.
ProgramRun Start(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                 const std::map<std::string, std::string>& settings, const std::string& output_path) {
  ProgramRun run;
  run.output_path = output_path;
  // Everything inside the branch runs in the child, which ends in execv or _exit and so never
  // returns to the test.
  run.pid = fork();
  if (run.pid == 0) {
    // The setting survives execv, so it still holds for the program itself.
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
    // These are removed first so that a desktop or settings of whoever runs the tests cannot leak
    // in; a test that leaves one out gets it unset. Other variables are inherited.
    for (const char* name : {"PC_DISPLAY", "PC_KEYS", "PC_SNAPSHOT", "PC_ADAPTER", "DISPLAY", "WAYLAND_DISPLAY"}) {
      unsetenv(name);
    }
    for (const auto& [name, value] : settings) setenv(name.c_str(), value.c_str(), 1);
    // Under AddressSanitizer: the desktop's libraries (D-Bus, the GL driver)
    // keep some allocations to the end, and a leak report would change the
    // exit code the tests look at.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    // The directory changes before the output files are opened and the program is started, so
    // relative paths for either would be looked up in dir.
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    const int err = open((output_path + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process; 127 is what a shell reports for a command it cannot find.
    _exit(127);
  }
  return run;
}

// The exit code, or -1 (after killing it) when it did not end in time.
int Finish(ProgramRun& run, int timeout_ms = kGenerousMs) {
  const auto give_up = Clock::now() + std::chrono::milliseconds(timeout_ms);
  int status = 0;
  // With WNOHANG, waitpid returns 0 as long as the child is still running, which leaves room to
  // check the time between calls.
  while (waitpid(run.pid, &status, WNOHANG) == 0) {
    if (Clock::now() > give_up) {
      kill(run.pid, SIGKILL);
      // The killed child must still be waited for, or it would stay as a zombie until the test
      // process ends.
      waitpid(run.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A program ended by a signal has no exit code and gives -1 as well, so a crash cannot pass for
  // any expected code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pass ".err" for standard error. A file that cannot be opened gives an empty string.
std::string Output(const ProgramRun& run, const char* stream = "") {
  std::ifstream in(run.output_path + stream);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

pc::PixelFrame ReadPicture(const std::string& path) {
  std::string error;
  auto picture = platform::ReadPng(path, &error);
  EXPECT_TRUE(picture) << error;
  // An unreadable file is already reported above; the empty frame lets the caller go on to its own
  // checks without touching a missing picture.
  return picture ? *picture : pc::PixelFrame{};
}

// Polls the window until it shows the picture over its 4:3 view.
void ExpectWindowComesToShow(unsigned long window, const pc::PixelFrame& picture) {
  // Stays as it is if no grab ever succeeds, so the failure tells a window that could not be read
  // from one that showed the wrong picture.
  std::string why = "no grab";
  const auto give_up = Clock::now() + std::chrono::milliseconds(kGenerousMs);
  bool shown = false;
  while (!shown && Clock::now() < give_up) {
    if (const auto grab = window_test::GrabWindow(g_server.display, window)) {
      // Worked out anew from each grab, because the window's size may change between polls.
      const platform::ViewRect view = platform::FitPicture(picture.width, 4, 3, grab->width, grab->height);
      shown = window_test::ShowsPicture(*grab, view.x, view.y, view.w, view.h, picture, &why);
    }
    // The program draws in its own time after the keys arrive, so a mismatch only means trying
    // again until the limit.
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(shown) << why;
}

class WindowProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process number keep parallel runs from sharing files.
    dir_ = std::filesystem::temp_directory_path() /
           ("window_program_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

// The same keys in the headless script and as the desktop types them.
struct Keys {
  std::string script;
  // One entry per key stroke in X key names, with modifiers in front: the script's B is shift+b
  // here and its {PgDn} is Next.
  std::vector<std::string> typed;
};

// ctrl+Pause is typed on the desktop but has no counterpart in the script: it must give no byte,
// so both runs should still echo the same keys.
Keys ProbeKeys() {
  return {"{Right}{Up}aB{Esc}{Enter}{PgDn}7",
          {"Right", "Up", "a", "shift+b", "Escape", "Return", "Next", "ctrl+Pause", "7"}};
}

TEST_F(WindowProgram, TextProgramInAWindowShowsWhatTheRendererDraws) {
  const Keys keys = ProbeKeys();
  ProgramRun headless =
      Start(PROBE_PATH, {}, dir_.string(),
            {{"PC_DISPLAY", "headless"}, {"PC_KEYS", keys.script + "q"}, {"PC_SNAPSHOT", Path("headless.png")}},
            Path("headless.out"));
  ASSERT_EQ(Finish(headless), 0) << Output(headless);
  const pc::PixelFrame expected = ReadPicture(Path("headless.png"));
  ASSERT_EQ(expected.width, 640);
  ASSERT_EQ(expected.height, 400);

  ProgramRun windowed =
      Start(PROBE_PATH, {}, dir_.string(),
            {{"PC_DISPLAY", "window"}, {"DISPLAY", g_server.display}, {"PC_SNAPSHOT", Path("window.png")}},
            Path("window.out"));
  const auto window = window_test::AwaitWindow(g_server.display, "ZAVOVU", kGenerousMs, windowed.pid);
  ASSERT_TRUE(window) << "no window: " << Output(windowed, ".err");
  ASSERT_TRUE(window_test::TypeKeys(g_server.display, *window, keys.typed));
  // The window must match before q is typed, since q ends the program and there would be nothing
  // left to grab.
  ExpectWindowComesToShow(*window, expected);
  ASSERT_TRUE(window_test::TypeKeys(g_server.display, *window, {"q"}));
  EXPECT_EQ(Finish(windowed), 0) << Output(windowed, ".err");
  // The probe prints every key byte it read, so equal output means the desktop keys gave exactly
  // the scripted bytes.
  EXPECT_EQ(Output(windowed), Output(headless));
  // Compared inside EXPECT_TRUE so that a mismatch prints one line and not 640 * 400 dots.
  EXPECT_TRUE(ReadPicture(Path("window.png")).pixels == expected.pixels) << "the snapshots differ";
}

TEST_F(WindowProgram, PictureProgramOpensAWindowWhenADesktopIsThere) {
  ProgramRun headless = Start(PROBE_PATH, {"pixels"}, dir_.string(),
                              {{"PC_DISPLAY", "headless"}, {"PC_KEYS", "x"}, {"PC_SNAPSHOT", Path("headless.png")}},
                              Path("headless.out"));
  ASSERT_EQ(Finish(headless), 0);
  const pc::PixelFrame expected = ReadPicture(Path("headless.png"));
  // A graphics picture keeps its own 320x200 dots in the snapshot; only the window stretches it to
  // 4:3.
  ASSERT_EQ(expected.width, 320);
  ASSERT_EQ(expected.height, 200);
  // No display named: the desktop's window is the default.
  ProgramRun windowed =
      Start(PROBE_PATH, {"pixels"}, dir_.string(), {{"DISPLAY", g_server.display}}, Path("window.out"));
  const auto window = window_test::AwaitWindow(g_server.display, "PICSHOW", kGenerousMs, windowed.pid);
  ASSERT_TRUE(window) << "no window: " << Output(windowed, ".err");
  ExpectWindowComesToShow(*window, expected);
  // The probe waits for any key in this mode, so the space here need not match the x of the
  // headless run.
  ASSERT_TRUE(window_test::TypeKeys(g_server.display, *window, {"space"}));
  EXPECT_EQ(Finish(windowed), 0) << Output(windowed, ".err");
}

TEST_F(WindowProgram, MagazinePlaysInAWindowAsItDoesHeadless) {
  // The reader runs in its own directory, where its data file lies.
  const std::string bin = std::filesystem::path(READER_PATH).parent_path().string();
  ASSERT_TRUE(std::filesystem::exists(bin + "/ZAVOVU.EXE")) << "the data file is built beside the reader";
  struct Case {
    const char* what;
    Keys keys;
  };
  const Case cases[] = {
      {"a shot that brings up the ARTICLES menu", {"{Right}{Enter}", {"Right", "Return"}}},
      {"an article in the text viewer, scrolled a line",
       {"{Right}{Enter}{Down}{Down}{Down}{Enter}{Down}",
        {"Right", "Return", "Down", "Down", "Down", "Return", "Down"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Headless, the run ends with 255 when its keys run out.
    ProgramRun headless =
        Start(READER_PATH, {}, bin,
              {{"PC_DISPLAY", "headless"}, {"PC_KEYS", c.keys.script}, {"PC_SNAPSHOT", Path("headless.png")}},
              Path("headless.out"));
    // No key in these scripts quits, so 255 is the expected end here and does not mean a failed
    // run.
    ASSERT_EQ(Finish(headless), 255) << Output(headless) << Output(headless, ".err");
    const pc::PixelFrame expected = ReadPicture(Path("headless.png"));
    ProgramRun windowed =
        Start(READER_PATH, {}, bin,
              {{"PC_DISPLAY", "window"}, {"DISPLAY", g_server.display}, {"PC_SNAPSHOT", Path("window.png")}},
              Path("window.out"));
    const auto window = window_test::AwaitWindow(g_server.display, "ZAVOVU", kGenerousMs, windowed.pid);
    ASSERT_TRUE(window) << "no window: " << Output(windowed, ".err");
    ASSERT_TRUE(window_test::TypeKeys(g_server.display, *window, c.keys.typed));
    ExpectWindowComesToShow(*window, expected);
    // Closing the window takes the place of the script running out; both must end with 255 and
    // leave the same snapshot.
    ASSERT_TRUE(window_test::CloseWindow(g_server.display, *window));
    EXPECT_EQ(Finish(windowed), 255) << Output(windowed, ".err");
    EXPECT_TRUE(ReadPicture(Path("window.png")).pixels == expected.pixels) << "the snapshots differ";
  }
}

// Started with --window, as the desktop entries start them: each window is
// of the class its entry's StartupWMClass names, with the program's icon,
// clear around the figure.
TEST_F(WindowProgram, EachWindowHasTheClassItsLauncherNamesAndItsIcon) {
  struct Case {
    const char* program;
    const char* title;
    const char* window_class;
    bool clear_corner;  // the magazine's figure has clear corners; the picture fills its icon
  };
  const Case cases[] = {{READER_PATH, "ZAVOVU", "zavovu", true}, {PICSHOW_PATH, "PICSHOW", "zavovu-picshow", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window_class);
    const std::string bin = std::filesystem::path(c.program).parent_path().string();
    // PC_DISPLAY asks for headless on purpose: a window must appear all the same, so --window has
    // to win over the setting.
    ProgramRun run = Start(c.program, {"--window"}, bin, {{"PC_DISPLAY", "headless"}, {"DISPLAY", g_server.display}},
                           Path("window.out"));
    const auto window = window_test::AwaitWindow(g_server.display, c.title, kGenerousMs, run.pid);
    ASSERT_TRUE(window) << "no window: " << Output(run, ".err");
    const auto identity = window_test::IdentifyWindow(g_server.display, *window);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->instance, c.window_class);
    EXPECT_EQ(identity->window_class, c.window_class);
    // The size is asserted first because the dots below are picked by fixed positions in a 64x64
    // icon.
    ASSERT_EQ(identity->icon.width, 64);
    ASSERT_EQ(identity->icon.height, 64);
    // The top byte of each icon dot is its opacity, 0 for clear and 0xFF for solid. The front
    // element is the top left corner.
    const std::uint32_t corner = identity->icon.pixels.front() >> 24;
    // Row 32, column 32, at index 32 * 64 + 32 = 2080.
    const std::uint32_t middle = identity->icon.pixels[32 * 64 + 32] >> 24;
    EXPECT_EQ(corner, c.clear_corner ? 0u : 0xFFu) << "the icon's top left corner's opacity";
    EXPECT_EQ(middle, 0xFFu) << "the icon's middle's opacity";
    ASSERT_TRUE(window_test::CloseWindow(g_server.display, *window));
    EXPECT_EQ(Finish(run), 255) << Output(run, ".err");
  }
}

// Ctrl-C arrives as a key typed into the window, not as a signal from a terminal, yet must end the
// program by its own exit with 255. A signal death would give -1 from Finish.
TEST_F(WindowProgram, CtrlCOnTheBoardEndsTheMagazineWith255) {
  const std::string bin = std::filesystem::path(READER_PATH).parent_path().string();
  ProgramRun windowed =
      Start(READER_PATH, {}, bin, {{"PC_DISPLAY", "window"}, {"DISPLAY", g_server.display}}, Path("window.out"));
  const auto window = window_test::AwaitWindow(g_server.display, "ZAVOVU", kGenerousMs, windowed.pid);
  ASSERT_TRUE(window) << "no window: " << Output(windowed, ".err");
  ASSERT_TRUE(window_test::TypeKeys(g_server.display, *window, {"ctrl+c"}));
  EXPECT_EQ(Finish(windowed), 255) << Output(windowed, ".err");
}

TEST_F(WindowProgram, PictureShowsInAWindowOfItsOwnAndAKeyEndsIt) {
  ProgramRun headless = Start(PICSHOW_PATH, {}, dir_.string(),
                              {{"PC_DISPLAY", "headless"}, {"PC_KEYS", "x"}, {"PC_SNAPSHOT", Path("headless.png")}},
                              Path("headless.out"));
  ASSERT_EQ(Finish(headless), 0) << Output(headless, ".err");
  const pc::PixelFrame expected = ReadPicture(Path("headless.png"));
  ASSERT_EQ(expected.width, 320);
  ASSERT_EQ(expected.height, 200);
  // PC_DISPLAY is left unset, so this also covers the default choice of a window when DISPLAY
  // names a desktop.
  ProgramRun windowed = Start(PICSHOW_PATH, {}, dir_.string(), {{"DISPLAY", g_server.display}}, Path("window.out"));
  const auto window = window_test::AwaitWindow(g_server.display, "PICSHOW", kGenerousMs, windowed.pid);
  ASSERT_TRUE(window) << "no window: " << Output(windowed, ".err");
  ExpectWindowComesToShow(*window, expected);
  ASSERT_TRUE(window_test::TypeKeys(g_server.display, *window, {"Return"}));
  EXPECT_EQ(Finish(windowed), 0) << Output(windowed, ".err");
}

TEST_F(WindowProgram, ClosingTheWindowEndsTheRunWith255AndItsSnapshot) {
  ProgramRun windowed = Start(
      PROBE_PATH, {}, dir_.string(),
      {{"PC_DISPLAY", "window"}, {"DISPLAY", g_server.display}, {"PC_SNAPSHOT", Path("end.txt")}}, Path("window.out"));
  const auto window = window_test::AwaitWindow(g_server.display, "ZAVOVU", kGenerousMs, windowed.pid);
  ASSERT_TRUE(window) << "no window: " << Output(windowed, ".err");
  ASSERT_TRUE(window_test::CloseWindow(g_server.display, *window));
  EXPECT_EQ(Finish(windowed), 255) << Output(windowed, ".err");
  EXPECT_TRUE(std::filesystem::exists(Path("end.txt")));
}

TEST_F(WindowProgram, PictureProgramFallsBackToTheTerminalWhenTheDesktopFails) {
  // No window on a desktop that cannot be reached (nor one drawn nowhere,
  // which would wait for keys for ever); then the terminal, which refuses
  // here, where output is a file, and says why.
  ProgramRun run = Start(PROBE_PATH, {"pixels"}, dir_.string(), {{"DISPLAY", ":59999"}}, Path("run.out"));
  EXPECT_EQ(Finish(run), 1);
  // The last thing tried gives the message, so it must speak of the terminal.
  EXPECT_NE(Output(run, ".err").find("terminal"), std::string::npos) << Output(run, ".err");
}

TEST_F(WindowProgram, NoDesktopGivesAClearMessage) {
  struct Case {
    // The second case gives no DISPLAY at all, and Start has removed any inherited one; that is a
    // different message from a desktop that does not answer.
    std::map<std::string, std::string> settings;
    const char* message;
  };
  const Case cases[] = {
      {{{"PC_DISPLAY", "window"}, {"DISPLAY", ":59999"}},
       "window_probe: cannot open a window on the desktop at DISPLAY=\":59999\""},
      {{{"PC_DISPLAY", "window"}}, "window_probe: cannot open a window: no desktop"},
  };
  for (const Case& c : cases) {
    ProgramRun windowed = Start(PROBE_PATH, {}, dir_.string(), c.settings, Path("window.out"));
    EXPECT_EQ(Finish(windowed), 1) << c.message;
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins the error output.
    EXPECT_EQ(Output(windowed, ".err").rfind(c.message, 0), 0u) << Output(windowed, ".err");
  }
}

// The window display is a module loaded from beside the program file, and
// only from there: the current directory is the user's and may hold
// anything, a module of that name included.
TEST_F(WindowProgram, TheWindowModuleIsTakenFromBesideTheProgramOnly) {
  const std::filesystem::path built_module = std::filesystem::path(PROBE_PATH).parent_path() / "zavovu-window.so";
  ASSERT_TRUE(std::filesystem::exists(built_module)) << built_module;
  const std::filesystem::path bin = dir_ / "bin";
  const std::filesystem::path data = dir_ / "data";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(data);
  const std::string probe = (bin / "window_probe").string();
  // The program itself is copied because the module is looked for beside the running file; the
  // original has the real module next to it.
  std::filesystem::copy_file(PROBE_PATH, probe);
  std::filesystem::copy_file(built_module, data / "zavovu-window.so");
  const std::string module = (bin / "zavovu-window.so").string();
  // The message must give the full path in bin, which shows where the program looked. What follows
  // the colon is the loader's own reason and is left open.
  const std::string loading = "window_probe: cannot load the window display \"" + module + "\": ";
  struct Case {
    const char* what;
    // Null leaves the place beside the program empty; otherwise the text becomes the whole content
    // of the module file.
    const char* module_text;  // what lies beside the program, if anything
    std::vector<std::string> args;
    std::map<std::string, std::string> settings;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {"no module beside the program, a real one in the current directory",
       nullptr,
       {},
       {{"PC_DISPLAY", "window"}, {"DISPLAY", g_server.display}},
       1,
       loading},
      {"a file that is no module",
       "not a module\n",
       {},
       {{"PC_DISPLAY", "window"}, {"DISPLAY", g_server.display}},
       1,
       loading},
      // The picture's window is only a preference: without it, the terminal,
      // which refuses here, where output is a file.
      {"the picture program's default without the module",
       nullptr,
       {"pixels"},
       {{"DISPLAY", g_server.display}},
       1,
       "window_probe: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before may have left, so a null text really means no module. Removing a
    // file that is not there is no error.
    std::filesystem::remove(module);
    if (c.module_text) std::ofstream(module) << c.module_text;
    // Runs in data, where the real module lies, for each of the cases.
    ProgramRun run = Start(probe, c.args, data.string(), c.settings, Path("run.out"));
    EXPECT_EQ(Finish(run), c.code);
    const std::string err = Output(run, ".err");
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    // The first line break must be the last character, so the program gives one line and no more.
    // Empty output would pass here, as npos equals size() - 1 for size 0, but it fails the check
    // above.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  }
}

}  // namespace
