/*
 * Runs one game analysis on a worker thread and hands its results back through the Qt event loop.
 * Start launches the thread, which builds the outside engine, runs AnalyseGame with the shared
 * stop flag and progress counter, and posts the failure or answers to the context object; Stop and
 * the destructor set that flag, and the destructor joins the thread.
 */
#include "gameanalyser.h"

#include "gameanalysis.h"
#include "uciengine.h"

#include <QPointer>

GameAnalyser::GameAnalyser(QString engineProgram)
    : m_program(std::move(engineProgram)), m_search(std::make_unique<EngineSearch>()) {}

GameAnalyser::~GameAnalyser() {
    Stop();
    if (m_worker.joinable())
        m_worker.join();
}

// The flag is set before the search is told to stop, so AnalyseGame already sees it when the
// search returns.
void GameAnalyser::Stop() {
    m_stop = true;
    m_search->RequestStop();
}

void GameAnalyser::Start(std::vector<BoardState> positions, std::chrono::milliseconds total,
                         QObject *context, Failed failed, Done done) {
    // A started thread or an earlier Stop makes this do nothing, so a stopped analyser cannot be
    // restarted.
    if (m_worker.joinable() || m_stop.load())
        return;
    m_total = static_cast<int>(positions.size());
    m_running = true;
    QPointer<QObject> target(context);
    m_worker = std::thread([this, positions = std::move(positions), total, target,
                            failed = std::move(failed), done = std::move(done)] {
        // The outside engine is made and let go on this thread, so that the window never
        // waits for its process to end.
        std::unique_ptr<UciEngine> outside;
        if (!m_program.isEmpty())
            outside = std::make_unique<UciEngine>(m_program);
        AnalysisReports reports;
        reports.progress = [this](int judged) { m_judged = judged; };
        reports.outsideFailed = [this, target, failed](const std::string &why) {
            const QString text = QString::fromStdString(why);
            if (target && !m_stop.load())
                QMetaObject::invokeMethod(
                    target.data(), [failed, text] { failed(text); }, Qt::QueuedConnection);
        };
        const std::vector<EngineAnswer> judged =
            AnalyseGame(positions, outside.get(), *m_search,
                        PerPositionBudget(total, positions.size()), m_stop, reports);
        outside.reset();
        m_running = false;
        if (m_stop.load() || !target)
            return;
        QMetaObject::invokeMethod(
            target.data(), [done, judged] { done(judged); }, Qt::QueuedConnection);
    });
}
