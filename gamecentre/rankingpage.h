#pragma once

#include "archiveline.h"
#include "speedclass.h"

#include <QString>
#include <QVector>

#include <optional>

/// "Classificação": the ranking of a speed class as the centre reads it and the words its
/// list says, without widgets.
namespace RankingPage {

/// One page of a class's ranking as the server sent it.
struct Page {
    SpeedClassing::SpeedClass speed = SpeedClassing::SpeedClass::Rapid;
    ArchiveLine::Header header;
    QVector<ArchiveLine::Ranked> players;
};
/// The page in `reply`; nothing when its first line is no header of a page.
std::optional<Page> Read(SpeedClassing::SpeedClass speed, const QString &reply);

/// The class as the chooser and the heading name it: "Blitz", "Rápida", "Clássica".
QString ClassName(SpeedClassing::SpeedClass speed);
/// What the list says of the page: "Classificação rápida: 120 jogadores, página 1 de 3", or
/// that nobody is ranked yet.
QString HeaderText(const Page &page);

} // namespace RankingPage
