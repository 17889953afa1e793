// The game window's title, which a screen reader reads as the window appears: before the
// start timer has read the command line, it already names the game.
#include "windowfixture.h"

namespace {

class WindowTitleTest : public WindowTest {
protected:
    /// The title of a window just made, its game not started yet.
    QString TitleBeforeTheStart(const QStringList &parameters) {
        GameWindowServices services;
        services.speaker = std::make_unique<RecordingSpeaker>(speech);
        services.settings = std::make_unique<MapSettings>(settings);
        services.dialogs = std::make_unique<ScriptedDialogs>(dialogs);
        services.ticks = std::make_unique<FakeTicks>(now);
        services.parameters = parameters;
        Tfrmchessdialog made(std::move(services));
        return made.windowTitle();
    }
};

TEST_F(WindowTitleTest, AGameOnLineNamesTheOpponentFromTheStart) {
    EXPECT_EQ(TitleBeforeTheStart({"0", "41", "7", "14", "Caio", "Eu"}),
              "Zidodi - partida com Caio");
    EXPECT_EQ(TitleBeforeTheStart({"1", "41", "14", "7", "Eu", "Caio"}), "Zidodi - partida com Eu");
    EXPECT_EQ(TitleBeforeTheStart({"0", "0"}), "Zidodi");
}

} // namespace
