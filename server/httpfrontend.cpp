#include "httpfrontend.h"

#include <httplib.h>
#include <sys/socket.h>

namespace {

/// cpp-httplib listens with a backlog of 5 connections; a burst of new connections (every
/// request is one) overflows it and the dropped clients wait a second or more to retry.
/// Listening again on the bound socket widens the backlog.
class WideBacklogServer : public httplib::Server {
public:
    bool WidenBacklog() { return ::listen(svr_sock_, SOMAXCONN) == 0; }
};

void Apply(const PageReply &reply, httplib::Response &response) {
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType.c_str());
    if (!reply.refusal.empty())
        response.set_header("X-Refusal", reply.refusal);
}

/// The browser's decoded form fields (the first value of each).
std::map<std::string, std::string> FormValues(const httplib::Request &request) {
    std::map<std::string, std::string> values;
    for (const auto &[name, value] : request.params)
        values.emplace(name, value);
    return values;
}

} // namespace

HttpFrontEnd::HttpFrontEnd(ServerPages pages) : m_server(std::make_unique<WideBacklogServer>()) {
    m_server->new_task_queue = [] { return new httplib::ThreadPool(WorkerThreads); };
    m_server->set_payload_max_length(MaximumBodySize);
    m_server->set_read_timeout(ReadTimeoutSeconds, 0);
    m_server->set_write_timeout(ReadTimeoutSeconds, 0);
    m_server->set_tcp_nodelay(true);
    // The programs open one connection per request; closing after each reply keeps idle
    // connections from holding worker threads.
    m_server->set_keep_alive_max_count(1);
    m_server->set_exception_handler(
        [](const httplib::Request &, httplib::Response &response, std::exception_ptr) {
            response.status = 500;
            response.set_content("", "text/plain; charset=utf-8");
        });
    AddRoutes(pages);
}

HttpFrontEnd::~HttpFrontEnd() = default;

void HttpFrontEnd::AddRoutes(ServerPages pages) {
    httplib::Server &server = *m_server;
    auto post = [&server](const char *pattern, auto page) {
        server.Post(pattern, [page](const httplib::Request &request, httplib::Response &response) {
            Apply(page(request.body), response);
        });
    };
    post(R"(/xadrez/login\.asp)",
         [&accounts = pages.accounts](std::string_view body) { return accounts.Login(body); });
    post(R"(/xadrez/logs\.asp)",
         [&presence = pages.presence](std::string_view body) { return presence.Logs(body); });
    post(R"(/xadrez/games\.asp)",
         [&presence = pages.presence](std::string_view body) { return presence.Games(body); });
    post(R"(/includes/env\.asp)",
         [&relay = pages.relay](std::string_view body) { return relay.Append(body); });
    post(R"(/includes/rec\.asp)",
         [&relay = pages.relay](std::string_view body) { return relay.Read(body); });
    post(R"(/xadrez/chgetlance\.asp)",
         [&game = pages.game](std::string_view body) { return game.Poll(body); });
    post(R"(/xadrez/chsetlance\.asp)",
         [&game = pages.game](std::string_view body) { return game.SetMove(body); });
    post(R"(/xadrez/chsetcommand\.asp)",
         [&game = pages.game](std::string_view body) { return game.SetCommand(body); });
    post(R"(/xadrez/chgamerover\.asp)",
         [&game = pages.game](std::string_view body) { return game.TimeOver(body); });

    server.Get(R"(/xadrez/gameid\.html)",
               [&info = pages.info](const httplib::Request &, httplib::Response &response) {
                   Apply(info.News(), response);
               });
    server.Get(R"(/downloads/download\.asp)",
               [&info = pages.info](const httplib::Request &, httplib::Response &response) {
                   Apply(info.Download(), response);
               });
    server.Get(
        R"(/login/log_frm\.asp)",
        [&accounts = pages.accounts](const httplib::Request &request, httplib::Response &response) {
            if (request.get_param_value("act") != "add")
                return Apply(Refusal(404, "unknown act"), response);
            Apply(accounts.RegistrationForm(), response);
        });
    server.Post(
        R"(/login/log_frm\.asp)",
        [&accounts = pages.accounts](const httplib::Request &request, httplib::Response &response) {
            if (request.get_param_value("act") != "add")
                return Apply(Refusal(404, "unknown act"), response);
            Apply(accounts.Register(FormValues(request)), response);
        });
}

bool HttpFrontEnd::Bind(const std::string &host, int port) {
    if (port == 0) {
        m_port = m_server->bind_to_any_port(host);
        if (m_port <= 0)
            return false;
    } else {
        m_port = port;
        if (!m_server->bind_to_port(host, port))
            return false;
    }
    return static_cast<WideBacklogServer &>(*m_server).WidenBacklog();
}

bool HttpFrontEnd::Run() {
    return m_server->listen_after_bind();
}

void HttpFrontEnd::Stop() {
    m_server->stop();
}
