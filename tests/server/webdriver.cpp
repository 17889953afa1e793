/*
 * Drives a headless browser through a WebDriver server for tests. `Start` must succeed first: it
 * makes a temporary profile folder, picks a loopback port, forks the driver into its own process
 * group, polls `/status` until it answers, then opens a browser session whose id every later
 * command path carries. All commands go through `Command`, which sends JSON and hands back the
 * reply's `value` field, or an undefined value when there is no client or no reply. The element
 * methods take the ids that `Find`, `WaitFor` and `Focused` return. The destructor ends the
 * session, kills the process group and removes the folder.
 */
#include "webdriver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char *Browser = "/usr/bin/chromium";
constexpr const char *Driver = "/usr/bin/chromedriver";
/// The key WebDriver keeps for an element reference.
constexpr const char *ElementKey = "element-6066-11e4-a52e-4f735466cecf";

/// A loopback port nobody listens on right now.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left zero, so `bind` lets the kernel pick a free one, which `getsockname` then
    // reads back before the socket is closed.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

} // namespace

bool WebDriver::Available() {
    return access(Browser, X_OK) == 0 && access(Driver, X_OK) == 0;
}

WebDriver::WebDriver() = default;

WebDriver::~WebDriver() {
    if (!m_session.empty())
        Command("DELETE", "/session/" + m_session);
    // A failed `fork` leaves -1 and the child never returns here, so only a real driver pid is
    // killed; the negative pid signals its whole group, and `waitpid` reaps it.
    if (m_driver > 0) {
        // chromedriver and the browser it started share one process group.
        kill(-m_driver, SIGKILL);
        waitpid(m_driver, nullptr, 0);
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool WebDriver::Start() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "xadrez-browser-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        m_error = "no temporary folder";
        return false;
    }
    m_folder = pattern;
    m_port = FreePort();
    const std::string portOption = "--port=" + std::to_string(m_port);
    m_driver = fork();
    // The child joins a group of its own before exec, and the parent sets the same group too, so
    // the group exists whichever process runs first.
    if (m_driver == 0) {
        setpgid(0, 0);
        execl(Driver, "chromedriver", portOption.c_str(), "--silent", static_cast<char *>(nullptr));
        // If exec fails the child leaves with `_exit`, so none of the parent's cleanup runs twice.
        _exit(127);
    }
    setpgid(m_driver, m_driver);
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    m_client->set_read_timeout(60, 0);
    bool ready = false;
    // 200 tries at 50 ms give the driver about ten seconds to start listening.
    for (int attempt = 0; attempt < 200 && !ready; ++attempt) {
        const auto reply = m_client->Get("/status");
        ready = reply && reply->status == 200;
        if (!ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ready) {
        m_error = "chromedriver does not answer";
        return false;
    }
    const QJsonObject options{
        {"binary", Browser},
        {"args",
         QJsonArray{"--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                    "--no-first-run", QString::fromStdString("--user-data-dir=" + m_folder)}}};
    const QJsonObject capabilities{
        {"capabilities",
         QJsonObject{{"alwaysMatch",
                      QJsonObject{{"browserName", "chrome"}, {"goog:chromeOptions", options}}}}}};
    const QJsonValue session = Command("POST", "/session", capabilities);
    // A failed session request has no `sessionId`, leaving the id empty; the error then carries
    // the whole reply object.
    m_session = session.toObject().value("sessionId").toString().toStdString();
    if (m_session.empty()) {
        m_error = "no browser session: " +
                  QJsonDocument(session.toObject()).toJson(QJsonDocument::Compact).toStdString();
        return false;
    }
    return true;
}

QJsonValue WebDriver::Command(const std::string &method, const std::string &path,
                              const QJsonObject &body) {
    if (!m_client)
        return {};
    const std::string json = QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
    // Any method other than GET or DELETE is sent as a POST with the JSON body.
    httplib::Result reply = method == "GET" ? m_client->Get(path.c_str())
                            : method == "DELETE"
                                ? m_client->Delete(path.c_str())
                                : m_client->Post(path.c_str(), json, "application/json");
    if (!reply)
        return {};
    // A body that is not a JSON object parses to an empty object, so `value` comes back undefined,
    // just as with no reply.
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object().value("value");
}

bool WebDriver::Open(const std::string &url) {
    // Success is a null value; a failure carries an error object, and no reply none at all.
    return Command("POST", "/session/" + m_session + "/url", {{"url", QString::fromStdString(url)}})
        .isNull();
}

QString WebDriver::Title() {
    return Command("GET", "/session/" + m_session + "/title").toString();
}

bool WebDriver::Until(const std::function<bool()> &done) {
    // `done` is checked before each 100 ms sleep, so it is tried 200 times over about twenty
    // seconds, and true returns at once.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool WebDriver::WaitForTitle(const QString &title) {
    return Until([&] { return Title() == title; });
}

QString WebDriver::WaitFor(const QString &selector) {
    QString element;
    // The last `Find` result is kept, so an element never found yields an empty id.
    Until([&] { return !(element = Find(selector)).isEmpty(); });
    return element;
}

QString WebDriver::Find(const QString &selector) {
    const QJsonValue found = Command("POST", "/session/" + m_session + "/element",
                                     {{"using", "css selector"}, {"value", selector}});
    // An error reply has no element key, so a missing element gives an empty string.
    return found.toObject().value(ElementKey).toString();
}

QString WebDriver::Focused() {
    return Command("GET", "/session/" + m_session + "/element/active")
        .toObject()
        .value(ElementKey)
        .toString();
}

bool WebDriver::Type(const QString &element, const QString &keys) {
    return Command("POST", "/session/" + m_session + "/element/" + element.toStdString() + "/value",
                   {{"text", keys}})
        .isNull();
}

QString WebDriver::AccessibleName(const QString &element) {
    return Command("GET",
                   "/session/" + m_session + "/element/" + element.toStdString() + "/computedlabel")
        .toString();
}

QString WebDriver::AccessibleRole(const QString &element) {
    return Command("GET",
                   "/session/" + m_session + "/element/" + element.toStdString() + "/computedrole")
        .toString();
}

QString WebDriver::Property(const QString &element, const QString &name) {
    return Command("GET", "/session/" + m_session + "/element/" + element.toStdString() +
                              "/property/" + name.toStdString())
        .toString();
}

QString WebDriver::Attribute(const QString &element, const QString &name) {
    return Command("GET", "/session/" + m_session + "/element/" + element.toStdString() +
                              "/attribute/" + name.toStdString())
        .toString();
}

QString WebDriver::Text(const QString &element) {
    return Command("GET", "/session/" + m_session + "/element/" + element.toStdString() + "/text")
        .toString();
}
