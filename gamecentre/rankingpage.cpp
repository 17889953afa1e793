/*
 * Reads one page of a speed class's ranking from a CRLF-separated reply and words its heading. The
 * first line is the page header, and a page number below 1 or above the page count rejects the
 * reply. Each later line with a positive position becomes a ranked player.
 */
#include "rankingpage.h"

#include "wiretext.h"

#include <QStringList>

namespace RankingPage {

std::optional<Page> Read(SpeedClassing::SpeedClass speed, const QString &reply) {
    const QStringList lines = reply.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return std::nullopt;
    Page page;
    page.speed = speed;
    page.header = ArchiveLine::ReadHeader(Utf8(lines[0]));
    if (page.header.page < 1 || page.header.pages < page.header.page)
        return std::nullopt;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        ArchiveLine::Ranked player = ArchiveLine::ReadRanked(Utf8(lines[i]));
        if (player.position > 0)
            page.players.append(std::move(player));
    }
    return page;
}

QString ClassName(SpeedClassing::SpeedClass speed) {
    const QString name = QtText(SpeedClassing::Name(speed));
    // Only the first character is raised, so "rápida" becomes "Rápida".
    return name.left(1).toUpper() + name.mid(1);
}

QString HeaderText(const Page &page) {
    const QString heading =
        QStringLiteral("Classificação ") + QtText(SpeedClassing::Name(page.speed));
    if (page.header.total == 0)
        return heading + QStringLiteral(": ninguém jogou valendo rating nesta categoria ainda");
    // Total 1 on page 1 of 1 gives "Classificação rápida: 1 jogador, página 1 de 1"; any other
    // total takes "jogadores".
    return QStringLiteral("%1: %2 %3, página %4 de %5")
        .arg(heading)
        .arg(page.header.total)
        .arg(page.header.total == 1 ? QStringLiteral("jogador") : QStringLiteral("jogadores"))
        .arg(page.header.page)
        .arg(page.header.pages);
}

} // namespace RankingPage
