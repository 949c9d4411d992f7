// A storage that is full, for a test's span: the host's limit on the size of a file this process
// writes is lowered, so every write past that many bytes of any file fails (EFBIG, which the
// phone reads as a full disk) as it would on a phone whose storage has no room left.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace kel::test {

class StorageFull {
 public:
  explicit StorageFull(rlim_t room) {
    // The write fails and says so instead of ending the process.
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &old_), 0);
    rlimit limited = old_;
    limited.rlim_cur = room;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  }
  ~StorageFull() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }
  StorageFull(const StorageFull&) = delete;
  StorageFull& operator=(const StorageFull&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldSignal_ = SIG_DFL;
};

}  // namespace kel::test
