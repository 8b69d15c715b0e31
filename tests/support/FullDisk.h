#pragma once
#include <csignal>
#include <sys/resource.h>

namespace mendra::testsupport {

// While it lives, every write of this process past the first `bytes` of a file fails (EFBIG), as it would on a
// full disk or over a quota, whoever runs the test (root included): the process's file-size limit, with the
// signal that would end the process ignored. Puts both back afterwards.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 0)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
    void (*previous_)(int) = SIG_DFL;
};

} // namespace mendra::testsupport
