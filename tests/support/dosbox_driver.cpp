/*
 * Runs a DOS program inside DOSBox on a private X server and brings back its output, exit code and
 * screenshots. RunInDosbox lays out a folder with the program, a batch file and a configuration,
 * starts Xvfb, then DOSBox on that display, and steers it with xdotool keys. Data comes back
 * through files: captures for the pictures, RC.TXT for the exit code, OUT.TXT for the output. The
 * Child objects own the two long-running processes, so every return path ends them. ShrinkToSize
 * works apart from this, undoing whole-number magnification of a captured frame.
 */
#include "tests/support/dosbox_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "platform/snapshot/png_file.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Generous: a loaded machine runs many of these at once.
constexpr auto kStartDeadline = 60s;
// Bounds the wait for the program's picture and, counted afresh, the wait for the text screen
// after its exit.
constexpr auto kPictureDeadline = 30s;
// Used twice, each time from a fresh start: for RC.TXT to appear, and for DOSBox to quit once Q is
// sent.
constexpr auto kExitDeadline = 60s;
// How long one screenshot may take to appear before Ctrl-F5 is sent again
// (DOSBox drops keys while it is still opening its window).
constexpr auto kCaptureWait = 3s;
constexpr auto kPoll = 20ms;
// Start puts the kept descriptor at this number, and Xvfb is told the same number through
// -displayfd, so the two have to agree.
constexpr int kDisplayFd = 3;

// Walks PATH one directory at a time. With "/bin:/usr/bin" (13 characters) the first end is 4 and
// the next start 5; then no colon is found, end is capped at 13, and start becomes 14, which ends
// the loop. An unset PATH counts as not found.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A file that can't be opened reads as an empty string, which the wait for RC.TXT relies on: until
// the batch file has written it, there is simply no line end to find.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode keeps the CR LF line ends of the batch file exactly as they were built.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A child process, ended and reaped when this goes away.
struct Child {
  // While this is -1 no process was started, and Running and Stop do nothing.
  pid_t pid = -1;
  int status = 0;
  // Set once waitpid has collected the child. From then on the pid may belong to another process,
  // so it must not be signalled or waited for again.
  bool reaped = false;

  ~Child() { Stop(); }
  // Polls without blocking: waitpid with WNOHANG gives 0 while the child lives and its pid once it
  // has ended, which also reaps it.
  bool Running() {
    if (pid < 0 || reaped) return false;
    if (waitpid(pid, &status, WNOHANG) == pid) reaped = true;
    return !reaped;
  }
  // Asks with SIGTERM first and allows five seconds, then uses SIGKILL. The last waitpid blocks,
  // but by then the child has either ended or been killed. Calling it again is harmless, as
  // Running is false once the child is reaped.
  void Stop() {
    if (!Running()) return;
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + 5s;
    while (Running() && Clock::now() < deadline) std::this_thread::sleep_for(kPoll);
    if (Running()) kill(pid, SIGKILL);
    if (!reaped) waitpid(pid, &status, 0);
    reaped = true;
  }
};

// Starts argv with extra environment, output to log; keep_fd (if not -1)
// becomes descriptor 3 of the child.
bool Start(Child& child, const std::vector<std::string>& argv, const std::vector<std::string>& environment,
           const fs::path& log, int keep_fd = -1) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // All the strings are gathered before any pointer to them is taken, since a growing vector would
  // move them and leave the pointers dangling.
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
  env_strings.insert(env_strings.end(), environment.begin(), environment.end());
  std::vector<char*> env;
  for (const std::string& e : env_strings) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  // The close-on-exec flag keeps these descriptors out of the started program; the copies dup2
  // makes at 0, 1 and 2 don't inherit the flag and stay open.
  const int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(null_fd, 0);
    dup2(log_fd, 1);
    dup2(log_fd, 2);
    if (keep_fd >= 0) dup2(keep_fd, kDisplayFd);
    // Gone with the test, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    execvpe(args[0], args.data(), env.data());
    _exit(127);
  }
  close(log_fd);
  close(null_fd);
  // Only a failed fork is reported here. A program that can't be executed still counts as started,
  // and shows up as a child that soon ends with status 127.
  if (pid < 0) return false;
  child.pid = pid;
  return true;
}

// Runs a short command to its end; its standard output.
std::string Capture(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                    const fs::path& scratch) {
  // The scratch file is overwritten by each call. A command still running after 30 seconds is
  // stopped, and whatever it had written by then is returned.
  Child child;
  if (!Start(child, argv, environment, scratch)) return {};
  const auto deadline = Clock::now() + 30s;
  while (child.Running() && Clock::now() < deadline) std::this_thread::sleep_for(kPoll);
  child.Stop();
  return ReadText(scratch);
}

// The captures folder named here is the one Session::Screenshot watches. The autoexec section
// mounts the drive folder as C: and runs RUN.BAT, so the program starts without a key being typed.
std::string Config(const fs::path& drive, const fs::path& captures, const std::string& machine) {
  return "[sdl]\nfullscreen=false\noutput=surface\nautolock=false\n"
         "[dosbox]\nmachine=" +
         machine + "\ncaptures=" + captures.string() +
         "\nmemsize=16\n"
         "[render]\nframeskip=0\naspect=false\nscaler=none\n"
         "[cpu]\ncore=normal\ncputype=auto\ncycles=max\n"
         "[mixer]\nnosound=true\n[sblaster]\nsbtype=none\n[gus]\ngus=false\n"
         "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n[midi]\nmpu401=none\nmididevice=none\n"
         "[dos]\nxms=false\nems=false\numb=false\n"
         "[autoexec]\nmount c \"" +
         drive.string() + "\"\nc:\nRUN.BAT\n";
}

// The errorlevel as a number, highest test first, then a pause so the
// screen the program left can be looked at: CHOICE, which only Q ends, so
// a stray key (DOSBox sometimes hands the program's key on) cannot end it
// before the screenshot.
std::string RunBatch(const std::string& before) {
  std::string batch = "@ECHO OFF\r\n";
  if (!before.empty()) batch += before + "\r\n";
  batch += "P.EXE > OUT.TXT\r\n";
  // IF ERRORLEVEL n holds for every code of n or more, hence the descending order. For exit code 3
  // the tests 255 down to 4 fail and the test for 3 jumps to :E3, which writes 3; code 0 passes
  // them all and falls through to ECHO 0.
  for (int level = 255; level >= 1; --level) {
    batch += "IF ERRORLEVEL " + std::to_string(level) + " GOTO E" + std::to_string(level) + "\r\n";
  }
  batch += "ECHO 0 > RC.TXT\r\nGOTO DONE\r\n";
  for (int level = 1; level <= 255; ++level) {
    batch += ":E" + std::to_string(level) + "\r\nECHO " + std::to_string(level) + " > RC.TXT\r\nGOTO DONE\r\n";
  }
  batch += ":DONE\r\nCHOICE /C:Q /N Press Q\r\nEXIT\r\n";
  return batch;
}

// Everything needed to send keys to one DOSBox window and collect its captures. The window id has
// to be filled in before Key or Screenshot is used.
struct Session {
  fs::path folder;
  std::vector<std::string> environment;
  std::string window;
  // Paths of captures already accounted for; Screenshot takes none of these again.
  std::set<std::string> seen;
  int presses = 0;

  // What the screenshots came to, for a failure's report.
  std::string Describe(Child& dosbox) {
    std::string text = std::to_string(presses) + " presses of Ctrl-F5, DOSBox " +
                       (dosbox.Running() ? "running" : "ended") + ", captures:";
    for (const auto& entry : fs::directory_iterator(folder / "captures")) {
      text += " " + entry.path().filename().string() + " (" + std::to_string(entry.file_size()) + " bytes" +
              (seen.count(entry.path().string()) ? ", taken" : "") + ")";
    }
    return text;
  }

  // Waits for xdotool to finish, so keys sent one after another keep their order.
  void Key(const std::string& key) {
    Capture({"xdotool", "key", "--window", window, key}, environment, folder / "xdotool.log");
  }

  // Sends Ctrl-F5 until a new screenshot appears, and reads it. One that
  // turns up late from an earlier Ctrl-F5 is never taken for a later one.
  std::optional<pc::PixelFrame> Screenshot(Child& dosbox, Clock::time_point deadline) {
    // Each round presses once and then polls for up to three seconds, so a 30 second deadline
    // allows roughly ten presses. The result is empty when the deadline passes or DOSBox ends
    // first.
    while (Clock::now() < deadline && dosbox.Running()) {
      Key("ctrl+F5");
      ++presses;
      const auto wait_end = std::min(deadline, Clock::now() + kCaptureWait);
      while (Clock::now() < wait_end && dosbox.Running()) {
        std::vector<fs::path> fresh;
        for (const auto& entry : fs::directory_iterator(folder / "captures")) {
          if (!seen.count(entry.path().string())) fresh.push_back(entry.path());
        }
        // DOSBox names them after the running program: newest by time.
        // It may still be writing the newest.
        std::sort(fresh.begin(), fresh.end(),
                  [](const fs::path& a, const fs::path& b) { return fs::last_write_time(a) < fs::last_write_time(b); });
        std::string error;
        if (!fresh.empty()) {
          // A file that can't be read as a PNG yet is not marked as seen, so the next poll tries
          // it again.
          if (auto frame = platform::ReadPng(fresh.back().string(), &error)) {
            // The older fresh files are marked along with the newest. If two presses both produced
            // a capture, the leftover one can't pass for the answer to a later press.
            for (const fs::path& path : fresh) seen.insert(path.string());
            return frame;
          }
        }
        std::this_thread::sleep_for(kPoll);
      }
    }
    return std::nullopt;
  }
};

}  // namespace

// An empty result means all three programs were found; otherwise it names the first one missing.
std::string DosboxMissing() {
  for (const char* program : {"dosbox", "Xvfb", "xdotool"}) {
    if (!OnPath(program)) return std::string(program) + " is not installed (scripts/install-packages installs it)";
  }
  return {};
}

// Two kinds of trouble are kept apart: cannot_run when the X server or DOSBox could not be brought
// up, failure when the session ran but something expected did not happen. Later steps set failure
// only if it is still empty, so the earliest reason survives.
DosboxRun RunInDosbox(const DosboxCase& dos_case, const std::string& folder_name) {
  DosboxRun run;
  run.folder = folder_name;
  const fs::path folder = folder_name;
  const fs::path drive = folder / "c";
  fs::create_directories(drive);
  fs::create_directories(folder / "captures");
  {
    std::ofstream exe(drive / "P.EXE", std::ios::binary);
    exe.write(reinterpret_cast<const char*>(dos_case.program.data()),
              static_cast<std::streamsize>(dos_case.program.size()));
  }
  for (const auto& [name, bytes] : dos_case.files) {
    std::ofstream file(drive / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  WriteText(drive / "RUN.BAT", RunBatch(dos_case.before));
  WriteText(folder / "dosbox.conf", Config(drive, folder / "captures", dos_case.machine));

  // The X server, on a display number it chooses.
  int display_pipe[2];
  if (pipe2(display_pipe, O_CLOEXEC) != 0) {
    run.cannot_run = "no pipe for Xvfb";
    return run;
  }
  Child xvfb;
  const bool xvfb_started = Start(xvfb,
                                  {"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-noreset", "-nolisten", "tcp",
                                   "-screen", "0", "1024x768x24", "-r"},
                                  {}, folder / "xvfb.log", display_pipe[1]);
  // With the parent's copy of the write end closed, the read below meets end of file if Xvfb dies,
  // rather than waiting for data that can't come.
  close(display_pipe[1]);
  std::string display;
  const auto start_deadline = Clock::now() + kStartDeadline;
  // Xvfb writes its display number followed by a line feed. The number may arrive in pieces, so
  // only the line feed shows that it is complete.
  while (xvfb_started && Clock::now() < start_deadline && display.find('\n') == std::string::npos) {
    pollfd wait{display_pipe[0], POLLIN, 0};
    if (poll(&wait, 1, 100) > 0) {
      char buffer[32];
      const ssize_t n = read(display_pipe[0], buffer, sizeof buffer);
      if (n <= 0) break;
      display.append(buffer, static_cast<std::size_t>(n));
    }
    if (!xvfb.Running()) break;
  }
  close(display_pipe[0]);
  if (display.find('\n') == std::string::npos) {
    run.cannot_run = "Xvfb did not start: " + ReadText(folder / "xvfb.log");
    return run;
  }
  // "1\n" becomes "1", which gives DISPLAY=:1 below.
  display.resize(display.find('\n'));

  Session session;
  session.folder = folder;
  session.environment = {"DISPLAY=:" + display, "HOME=" + folder.string(), "SDL_AUDIODRIVER=dummy"};
  // Declared after xvfb and so destroyed before it: DOSBox is stopped while its display still
  // exists.
  Child dosbox;
  if (!Start(dosbox, {"dosbox", "-conf", (folder / "dosbox.conf").string()}, session.environment,
             folder / "dosbox.log")) {
    run.cannot_run = "DOSBox did not start";
    return run;
  }
  // Shares its deadline with the Xvfb start, so the 60 seconds cover both.
  while (session.window.empty() && Clock::now() < start_deadline && dosbox.Running()) {
    const std::string found =
        Capture({"xdotool", "search", "--name", "DOSBox"}, session.environment, folder / "search.log");
    // Only the first match is kept when the search lists several windows. An empty answer leaves
    // the window empty and the loop goes on.
    session.window = found.substr(0, found.find('\n'));
    if (session.window.empty()) std::this_thread::sleep_for(kPoll);
  }
  if (session.window.empty()) {
    run.cannot_run = "DOSBox opened no window: " + ReadText(folder / "dosbox.log");
    return run;
  }

  if (dos_case.picture_shown) {
    const auto deadline = Clock::now() + kPictureDeadline;
    while (Clock::now() < deadline) {
      std::optional<pc::PixelFrame> shot = session.Screenshot(dosbox, deadline);
      if (!shot) break;
      // The latest screenshot is kept even if picture_shown never accepts one, so the caller can
      // see what was on the screen instead.
      run.picture = std::move(shot);
      if (dos_case.picture_shown(*run.picture)) break;
    }
    if (!run.picture) run.failure = "no screenshot while the program ran: " + session.Describe(dosbox);
  }

  // The program's end: RC.TXT is written just before the pause. The key
  // that ends a picture can be lost as a Ctrl-F5 can, so it is pressed
  // again until the program has ended; a space too many reaches only
  // CHOICE, which takes Q alone.
  const auto exit_deadline = Clock::now() + kExitDeadline;
  auto next_key = Clock::now();
  // Stays -1 until a code is read; the batch file writes only 0 to 255.
  int exit_code = -1;
  while (Clock::now() < exit_deadline && dosbox.Running()) {
    // The first space goes out at once and then one every three seconds. A case without
    // picture_shown gets no key here, and its program has to end by itself.
    if (dos_case.picture_shown && Clock::now() >= next_key) {
      session.Key("space");
      next_key = Clock::now() + kCaptureWait;
    }
    const std::string rc = ReadText(drive / "RC.TXT");
    // The line end shows that the number was written whole. Without this check a 12 could be read
    // as 1.
    if (rc.find('\n') != std::string::npos) {
      exit_code = std::atoi(rc.c_str());
      break;
    }
    std::this_thread::sleep_for(kPoll);
  }
  if (exit_code < 0) {
    if (run.failure.empty()) run.failure = "the program did not end (no RC.TXT): " + session.Describe(dosbox);
    // Returning here leaves DOSBox running for a moment; the Child destructor stops it.
    return run;
  }
  run.exit_code = exit_code;
  run.output = ReadText(drive / "OUT.TXT");
  // The mode set just before the exit shows from the next frame on.
  const auto text_deadline = Clock::now() + kPictureDeadline;
  while (Clock::now() < text_deadline) {
    std::optional<pc::PixelFrame> shot = session.Screenshot(dosbox, text_deadline);
    if (!shot) break;
    run.after_exit = std::move(shot);
    // Without a text_shown test the first screenshot is good enough; with one, shots are taken
    // until it accepts or time runs out, and the last is kept.
    if (!dos_case.text_shown || dos_case.text_shown(*run.after_exit)) break;
  }
  if (!run.after_exit && run.failure.empty()) {
    run.failure = "no screenshot after the exit: " + session.Describe(dosbox);
  }
  const auto end_deadline = Clock::now() + kExitDeadline;
  while (dosbox.Running() && Clock::now() < end_deadline) {
    session.Key("q");  // ends the pause; DOSBox then exits
    const auto wait_end = Clock::now() + kCaptureWait;
    while (dosbox.Running() && Clock::now() < wait_end) std::this_thread::sleep_for(kPoll);
  }
  if (dosbox.Running() && run.failure.empty()) run.failure = "DOSBox did not exit after the pause";
  return run;
}

// Turns a capture magnified by whole factors back into its own pixels. For 640x400 asked down to
// 320x200 both factors are 2, and pixel (1, 0) comes from columns 2 and 3 of rows 0 and 1. The
// factors may differ between width and height.
std::optional<pc::PixelFrame> ShrinkToSize(const pc::PixelFrame& capture, int width, int height) {
  // The sizes are tested for zero before they are used as divisors. A capture that is not an exact
  // multiple gives no frame, and neither does one smaller than the size asked for: 320 % 640 is
  // 320.
  if (width <= 0 || height <= 0 || capture.width % width != 0 || capture.height % height != 0) return std::nullopt;
  const int fx = capture.width / width;
  const int fy = capture.height / height;
  pc::PixelFrame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t colour = capture.pixels[static_cast<std::size_t>(y * fy) * capture.width + x * fx];
      for (int dy = 0; dy < fy; ++dy) {
        for (int dx = 0; dx < fx; ++dx) {
          // Every pixel of a block must match its top left one. A single difference means the
          // capture is not a plain magnification, so nothing is returned rather than a frame with
          // detail lost.
          if (capture.pixels[static_cast<std::size_t>(y * fy + dy) * capture.width + x * fx + dx] != colour) {
            return std::nullopt;
          }
        }
      }
      frame.pixels[static_cast<std::size_t>(y) * width + x] = colour;
    }
  }
  return frame;
}

}  // namespace testsupport
