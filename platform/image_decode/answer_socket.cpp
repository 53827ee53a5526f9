#include "platform/image_decode/answer_socket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>

namespace image_decode {
namespace {

// Room for a few descriptors: one is the answer, the others are there to be closed. The
// kernel drops what finds no room and says so (MSG_CTRUNC).
constexpr std::size_t kDescriptorRoom = 4;

// Takes every descriptor out of the message's control data; anything else spoils it.
void TakeDescriptors(msghdr& header, AnswerMessage& message) {
    for (cmsghdr* part = CMSG_FIRSTHDR(&header); part != nullptr;
         part = CMSG_NXTHDR(&header, part)) {
        if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) {
            message.intact = false;
            continue;
        }
        const std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(part) + i * sizeof(int), sizeof fd);
            message.fds.emplace_back(fd);
        }
    }
}

} // namespace

bool AnswerSocket::waitForMessage() {
    for (;;) {
        const auto now = Clock::now();
        if (now >= m_deadline) {
            return false;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - now);
        pollfd entry{m_fd, POLLIN, 0};
        const int ready =
            poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        if (ready > 0) {
            return true;
        }
    }
}

Received AnswerSocket::receive(AnswerMessage& message) {
    message.size = 0;
    message.fds.clear();
    message.intact = true;
    alignas(cmsghdr) char control[CMSG_SPACE(kDescriptorRoom * sizeof(int))];
    for (;;) {
        if (!waitForMessage()) {
            return Received::kFailed;
        }
        iovec piece{message.bytes.data(), message.bytes.size()};
        msghdr header{};
        header.msg_iov = &piece;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        // Never blocks: the wait found a message, or woke for nothing.
        const ssize_t got = recvmsg(m_fd, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            return Received::kFailed;
        }
        TakeDescriptors(header, message);
        if ((header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0) {
            message.intact = false;
        }
        message.size = static_cast<std::size_t>(got);
        const bool end = got == 0 && message.fds.empty() && message.intact;
        return end ? Received::kEnd : Received::kMessage;
    }
}

} // namespace image_decode
