#include "Runtime/TcpInfo.h"

#include "Runtime/Descriptor.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace
{

struct Question
{
    nlmsghdr header;
    inet_diag_req_v2 request;
};

struct Answer
{
    nlmsghdr header;
    inet_diag_msg socket;
    char attributes[4096];
};

std::optional<Question> MakeQuestion(const XRT_TcpConnection& connection)
{
    Question question{};
    question.header.nlmsg_len = sizeof question;
    question.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    question.header.nlmsg_flags = NLM_F_REQUEST;

    inet_diag_req_v2& request = question.request;
    request.sdiag_family = connection.localIp.find(':') == std::string::npos ? AF_INET : AF_INET6;
    request.sdiag_protocol = IPPROTO_TCP;
    request.idiag_ext = 1 << (INET_DIAG_INFO - 1);
    request.idiag_states = ~0U;
    request.id.idiag_sport = htons(connection.localPort);
    request.id.idiag_dport = htons(connection.remotePort);
    std::ranges::fill(request.id.idiag_cookie, INET_DIAG_NOCOOKIE);
    const bool valid = inet_pton(request.sdiag_family, connection.localIp.c_str(), request.id.idiag_src) == 1 &&
                       inet_pton(request.sdiag_family, connection.remoteIp.c_str(), request.id.idiag_dst) == 1;
    return valid ? std::optional(question) : std::nullopt;
}

std::optional<XRT_TcpInfo> FindInfo(Answer& answer, int size)
{
    for (auto* attribute = reinterpret_cast<rtattr*>(answer.attributes); RTA_OK(attribute, size);
         attribute = RTA_NEXT(attribute, size))
    {
        if (attribute->rta_type == INET_DIAG_INFO)
        {
            tcp_info info{}; // An older kernel's record is shorter.
            std::memcpy(&info, RTA_DATA(attribute), std::min(sizeof info, size_t{RTA_PAYLOAD(attribute)}));
            return XRT_TcpInfo{info.tcpi_rtt, info.tcpi_segs_in + info.tcpi_segs_out,
                               info.tcpi_total_retrans + info.tcpi_rcv_ooopack};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<XRT_TcpInfo> XRT_GetTcpInfo(const XRT_TcpConnection& connection)
{
    const std::optional<Question> question = MakeQuestion(connection);
    const XRT_Descriptor kernel(socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (!question || send(kernel.Get(), &*question, sizeof *question, 0) < 0)
    {
        return std::nullopt;
    }
    Answer answer{};
    const ssize_t size = recv(kernel.Get(), &answer, sizeof answer, MSG_DONTWAIT);
    // Where the connection is missing, the kernel answers with a socket that listens on its local port, if one does.
    if (size < 0 || answer.header.nlmsg_type != SOCK_DIAG_BY_FAMILY || answer.socket.id.idiag_dport == 0)
    {
        return std::nullopt;
    }
    return FindInfo(answer, static_cast<int>(size) - static_cast<int>(offsetof(Answer, attributes)));
}
