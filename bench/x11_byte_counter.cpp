/*
 * Stands between X clients and a real X server: it takes an unused display number, forks a relay
 * process that listens there, and copies bytes both ways between each client and its own
 * connection to the server. Totals for the two directions live in memory shared with the relay, so
 * the starting process can read them while traffic flows. Starting must succeed before clients are
 * pointed at the new display, and stopping ends the relay before the totals are unmapped.
 */
#include "bench/x11_byte_counter.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace bench_x11 {
namespace {

// Where X servers listen on Linux; Xlib tries the abstract name first.
constexpr const char* kSocketDir = "/tmp/.X11-unix/X";
constexpr int kFirstDisplay = 600;
constexpr int kDisplaysToTry = 200;

// An abstract name starts with a zero byte, so the path is copied from index 1 and the zeroed
// structure supplies that byte. A path too long for the field is cut, leaving a final zero.
sockaddr_un SocketAddress(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t at = abstract ? 1 : 0;
  std::memcpy(address.sun_path + at, path.data(), std::min(path.size(), sizeof address.sun_path - at - 1));
  return address;
}

// Every byte within the length belongs to an abstract name, trailing zeros too, so the length must
// be exact. For "/tmp/.X11-unix/X600" it is 2 + 19 + 1 = 22.
socklen_t AddressLength(const std::string& path, bool abstract) {
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
}

// A stream socket may take only part of the data, so the rest is offered again until nothing is
// left.
bool WriteAll(int fd, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t wrote = write(fd, data, static_cast<std::size_t>(size));
    if (wrote <= 0) return false;
    data += wrote;
    size -= wrote;
  }
  return true;
}

[[noreturn]] void Relay(int listener, const std::string& server_path, std::atomic<std::uint64_t>* to_server,
                        std::atomic<std::uint64_t>* from_server) {
  struct Pair {
    int client;
    int server;
  };
  std::vector<Pair> pairs;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    for (const Pair& pair : pairs) {
      fds.push_back({pair.client, POLLIN, 0});
      fds.push_back({pair.server, POLLIN, 0});
    }
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    std::vector<Pair> open;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const Pair pair = pairs[i];
      bool alive = true;
      for (const bool upstream : {true, false}) {
        // Slot 0 is the listener, so pair 1 has its client in slot 3 and its server in slot 4.
        const pollfd& from = fds[1 + 2 * i + (upstream ? 0 : 1)];
        if (!alive || !(from.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t got = read(from.fd, buffer.data(), buffer.size());
        // End of stream or an error in either direction drops the whole pair. Bytes are counted
        // only once passed on.
        if (got <= 0 || !WriteAll(upstream ? pair.server : pair.client, buffer.data(), got)) {
          alive = false;
          continue;
        }
        (upstream ? to_server : from_server)->fetch_add(static_cast<std::uint64_t>(got));
      }
      if (alive) {
        open.push_back(pair);
      } else {
        close(pair.client);
        close(pair.server);
      }
    }
    // New connections last: fds holds only the pairs polled this round.
    if (fds[0].revents & POLLIN) {
      const int client = accept(listener, nullptr, nullptr);
      if (client >= 0) {
        const int server = socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = SocketAddress(server_path, false);
        if (connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
          open.push_back({client, server});
        } else {
          close(server);
          close(client);
        }
      }
    }
    pairs = std::move(open);
  }
}

}  // namespace

bool StartByteCounter(ByteCounter& counter, const std::string& server_display, std::string* error) {
  const std::string server_path = kSocketDir + server_display.substr(1);
  // A shared mapping survives the fork as the same memory; ordinary memory would leave the parent
  // reading its own unchanged copy.
  void* shared =
      mmap(nullptr, 2 * sizeof(std::atomic<std::uint64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    *error = "mmap failed";
    return false;
  }
  counter.to_server = new (shared) std::atomic<std::uint64_t>(0);
  counter.from_server = new (static_cast<std::atomic<std::uint64_t>*>(shared) + 1) std::atomic<std::uint64_t>(0);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  int number = -1;
  // The process id spreads concurrent runs: 1234 starts at 634, and the search ends at 999.
  for (int n = kFirstDisplay + getpid() % kDisplaysToTry; n < kFirstDisplay + 2 * kDisplaysToTry; ++n) {
    const std::string path = kSocketDir + std::to_string(n);
    struct stat taken {};
    if (stat(path.c_str(), &taken) == 0) continue;  // a server with a socket file only
    const sockaddr_un address = SocketAddress(path, true);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), AddressLength(path, true)) == 0) {
      number = n;
      break;
    }
  }
  if (number < 0 || listen(listener, 16) != 0) {
    close(listener);
    *error = "no free display number for the byte counter";
    return false;
  }
  // The socket already listens, so clients connecting before the relay first polls wait in the
  // queue.
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    Relay(listener, server_path, counter.to_server, counter.from_server);
  }
  close(listener);
  if (pid < 0) {
    *error = "fork failed";
    return false;
  }
  counter.pid = pid;
  counter.display = ":" + std::to_string(number);
  return true;
}

void StopByteCounter(ByteCounter& counter) {
  // The default of -1 must not reach kill, where it means every process that may be signalled.
  if (counter.pid > 0) {
    kill(counter.pid, SIGTERM);
    int status = 0;
    waitpid(counter.pid, &status, 0);
  }
  if (counter.to_server) munmap(counter.to_server, 2 * sizeof(std::atomic<std::uint64_t>));
  counter = ByteCounter{};
}

}  // namespace bench_x11
