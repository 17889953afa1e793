#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

namespace httplib {
class Client;
}

/// Drives Debian's headless Chromium through chromedriver's WebDriver protocol, enough to
/// fill a form from the keyboard and read what a screen reader would be told about it.
class WebDriver {
public:
    /// True when both chromium and chromedriver are installed.
    static bool Available();

    WebDriver();
    ~WebDriver();
    WebDriver(const WebDriver &) = delete;
    WebDriver &operator=(const WebDriver &) = delete;

    /// Starts chromedriver and a headless browser session; false with ErrorText set.
    bool Start();
    /// Why Start failed.
    const std::string &ErrorText() const { return m_error; }

    /// Opens a page and waits until it is loaded.
    bool Open(const std::string &url);
    /// The page's title.
    QString Title();
    /// Waits (at most 20 s) until the page's title is `title`, as after a form is sent and
    /// the server's answer loads; false when it never is.
    bool WaitForTitle(const QString &title);
    /// The element found by a CSS selector, or an empty id.
    QString Find(const QString &selector);
    /// Waits (at most 20 s) for an element a CSS selector finds, as after a form is sent and
    /// the answer with it loads: the element, or an empty id when none comes.
    QString WaitFor(const QString &selector);
    /// The element that has the keyboard focus.
    QString Focused();
    /// Types keys into an element as a user would ("\uE007" is Enter).
    bool Type(const QString &element, const QString &keys);
    /// The accessible name a screen reader announces for the element.
    QString AccessibleName(const QString &element);
    /// The accessible role of the element.
    QString AccessibleRole(const QString &element);
    /// A property of the element (for instance "value").
    QString Property(const QString &element, const QString &name);
    /// An attribute of the element (for instance "aria-invalid").
    QString Attribute(const QString &element, const QString &name);
    /// The element's visible text.
    QString Text(const QString &element);

private:
    /// Asks `done` every 100 ms for at most 20 s; whether it came true.
    static bool Until(const std::function<bool()> &done);
    /// One WebDriver command; the reply's "value".
    QJsonValue Command(const std::string &method, const std::string &path,
                       const QJsonObject &body = {});

    pid_t m_driver = 0;
    int m_port = 0;
    std::string m_folder;
    std::string m_session;
    std::string m_error;
    std::unique_ptr<httplib::Client> m_client;
};
