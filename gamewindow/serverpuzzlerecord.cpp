#include "serverpuzzlerecord.h"

#include "pagefetch.h"
#include "pages.h"
#include "puzzlestanding.h"
#include "settingsstore.h"
#include "wiretext.h"

namespace {

QString PendingName(int player) {
    return QStringLiteral("exercicios.pendentes.%1").arg(player);
}

const QString NotKept =
    QStringLiteral("Não foi possível guardar o resultado do exercício no servidor. Ele fica "
                   "guardado neste computador e será enviado de novo.");
const QString NotRead =
    QStringLiteral("Não foi possível ler o seu rating de exercícios no servidor. Tentando de "
                   "novo.");
const QString SessionGone =
    QStringLiteral("O servidor não reconhece mais a sua sessão. Os resultados dos exercícios "
                   "ficam guardados neste computador e serão enviados quando você conectar de "
                   "novo e abrir os exercícios pela central.");
const QString BackAgain =
    QStringLiteral("Os resultados dos exercícios foram guardados no servidor.");

} // namespace

ServerPuzzleRecord::ServerPuzzleRecord(PagePoster post, QString siteUrl, int player,
                                       SettingsStore &store, Later later)
    : m_post(std::move(post)), m_siteUrl(std::move(siteUrl)), m_player(player), m_store(store),
      m_later(std::move(later)) {
    // The outcomes an earlier window could not send go first.
    // A damaged setting is dropped: the outcomes in it cannot be told apart from the damage.
    if (auto kept = PuzzleStanding::ParseOutcomes(Utf8(m_store.Value(PendingName(m_player)))))
        m_pending = std::move(*kept);
}

std::optional<bool> ServerPuzzleRecord::Outcome(const std::string &puzzleId) const {
    // The latest waiting outcome is what the server will hold once it has taken it.
    for (auto i = m_pending.rbegin(); i != m_pending.rend(); ++i)
        if (i->first == puzzleId)
            return i->second;
    const auto found = m_outcomes.find(puzzleId);
    if (found == m_outcomes.end())
        return std::nullopt;
    return found->second;
}

void ServerPuzzleRecord::Keep(const std::string &puzzleId, bool solved,
                              const Glicko2::Rating &rating) {
    m_pending.emplace_back(puzzleId, solved);
    m_rating = rating;
    StorePending();
    // A retry already waiting, or a send going on (a request waits with the window's events
    // running), takes this one too, in its turn.
    if (!m_retryWaiting && !m_sending)
        Send();
}

void ServerPuzzleRecord::Send() {
    const QString url = m_siteUrl + QLatin1String(ServerPage::PuzzleRecord);
    m_sending = true;
    bool sentAny = false;
    while (!m_pending.empty() || !m_read) {
        const bool reading = m_pending.empty();
        const std::string body = reading
                                     ? PuzzleStanding::ReadBody(m_player)
                                     : PuzzleStanding::KeepBody(m_player, m_pending.front().first,
                                                                m_pending.front().second);
        const TPageReply reply = m_post(url, QtText(body), TKTComm::RequestTimeOutMs);
        if (!reading && reply.ok && reply.status == 404 &&
            Utf8(reply.refusal) == PuzzleStanding::Refusal::UnknownPuzzle) {
            // A puzzle this window has and the server has not: sending it again cannot help.
            m_pending.erase(m_pending.begin());
            StorePending();
            continue;
        }
        if (reply.ok && reply.status == 200 && TakeStanding(reply.body)) {
            if (!reading) {
                m_pending.erase(m_pending.begin());
                StorePending();
                sentAny = true;
            }
            continue;
        }
        if (SessionRefused(reply)) {
            // Only a new login helps; the outcomes wait in the store for it.
            if (!m_failureSaid)
                Say(SessionGone);
            m_failureSaid = true;
            m_sending = false;
            return;
        }
        if (!m_failureSaid)
            Say(reading ? NotRead : NotKept);
        m_failureSaid = true;
        const bool flood = reply.ok && reply.status == 429;
        m_retryWaiting = true;
        m_later(flood ? FloodRetryMs : RetryMs, [this] {
            m_retryWaiting = false;
            Send();
        });
        m_sending = false;
        return;
    }
    m_sending = false;
    if (m_failureSaid && sentAny)
        Say(BackAgain);
    m_failureSaid = false;
}

bool ServerPuzzleRecord::TakeStanding(const QString &body) {
    const auto standing = PuzzleStanding::Parse(Utf8(body));
    if (!standing)
        return false;
    m_read = true;
    m_rating.rating = standing->rating;
    m_rating.deviation = standing->deviation;
    m_provisional = standing->provisional;
    m_outcomes.clear();
    for (const auto &[id, solved] : standing->outcomes)
        m_outcomes[id] = solved;
    return true;
}

void ServerPuzzleRecord::StorePending() {
    m_store.SetValue(PendingName(m_player), QtText(PuzzleStanding::WriteOutcomes(m_pending)));
}
