// speech-bench: measures the clip queue as the player meets it, through the real queue, the
// real 10 ms poll and the silent output (which takes each clip's real duration):
//   - the time from Say to the start of the first clip, with clips read before (kept in
//     memory), on their first reading, and with keeping switched off;
//   - the silence between consecutive clips of a move announcement;
//   - how long two announcements last at each speech rate (clips stretched when loaded).
// Usage: speech-bench [--samples N] [--sequences N]
#include "clipvocabulary.h"
#include "ktdirectplay.h"
#include "qteventpump.h"
#include "qtticker.h"
#include "silentoutput.h"
#include "speechrate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The silent output, noting when each clip starts and how long it sounds.
class TimedOutput : public AudioOutput {
public:
    explicit TimedOutput(const QElapsedTimer &clock) : m_clock(clock) {}

    bool Load(const WaveClip &clip, QString &error) override {
        m_durationNs = static_cast<qint64>(clip.DurationMs() * 1e6);
        return m_silent.Load(clip, error);
    }
    void Play() override {
        starts.push_back(m_clock.nsecsElapsed());
        durations.push_back(m_durationNs);
        m_silent.Play();
    }
    void Stop() override { m_silent.Stop(); }
    bool Sounding() const override { return m_silent.Sounding(); }

    std::vector<qint64> starts;
    std::vector<qint64> durations;

private:
    const QElapsedTimer &m_clock;
    SilentOutput m_silent;
    qint64 m_durationNs = 0;
};

struct Figures {
    double median = 0;
    double p95 = 0;
    double max = 0;
};

Figures Summarise(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        return values[std::min(values.size() - 1, static_cast<size_t>(q * values.size()))];
    };
    return {at(0.5), at(0.95), values.back()};
}

void Print(const char *what, const Figures &f, size_t count) {
    std::printf("%-44s median %7.3f ms   p95 %7.3f ms   max %7.3f ms   (%zu)\n", what, f.median,
                f.p95, f.max, count);
}

class Bench {
public:
    Bench() {
        m_clock.start();
        ClipQueueParts parts;
        auto output = std::make_unique<TimedOutput>(m_clock);
        m_output = output.get();
        parts.output = std::move(output);
        parts.ticker = std::make_unique<QtTicker>(TDirectPlay::kTickMs);
        parts.pump = std::make_unique<QtEventPump>();
        parts.locator = ClipLocator({QStringLiteral(ZIDODI_CLIP_DIR)});
        parts.log = &m_quietLog;
        m_queue = std::make_unique<TKTDirectPlay>(std::move(parts));
    }

    // Say to first sound for each clip name; the clip is cut at once so the next can start.
    std::vector<double> FirstStarts(const QStringList &names) {
        std::vector<double> latencies;
        for (const QString &name : names) {
            const qint64 before = m_clock.nsecsElapsed();
            const size_t started = m_output->starts.size();
            m_queue->Say(name, true);
            if (m_output->starts.size() > started)
                latencies.push_back((m_output->starts.back() - before) / 1e6);
            m_queue->Player().Stop();
            WaitUntilQuiet();
        }
        return latencies;
    }

    // The silence between the end of one clip and the start of the next, within sequences.
    std::vector<double> Gaps(const QStringList &sequences) {
        std::vector<double> gaps;
        for (const QString &sequence : sequences) {
            const size_t first = m_output->starts.size();
            m_queue->Say(sequence, false);
            WaitUntilQuiet();
            for (size_t i = first + 1; i < m_output->starts.size(); ++i) {
                const qint64 end = m_output->starts[i - 1] + m_output->durations[i - 1];
                gaps.push_back((m_output->starts[i] - end) / 1e6);
            }
        }
        return gaps;
    }

    // From the first clip's start to the last clip's end of sequences said one after another.
    double LengthMs(const QStringList &sequences) {
        const size_t first = m_output->starts.size();
        for (const QString &sequence : sequences)
            m_queue->Say(sequence, false);
        WaitUntilQuiet();
        if (m_output->starts.size() == first)
            return 0;
        return (m_output->starts.back() + m_output->durations.back() - m_output->starts[first]) /
               1e6;
    }

    TKTDirectPlay &Queue() { return *m_queue; }

private:
    void WaitUntilQuiet() {
        QtEventPump pump;
        while (m_queue->Playing() || m_queue->Busy() || !m_queue->Queue().isEmpty())
            pump.ProcessOnce();
    }

    QElapsedTimer m_clock;
    SpeechLog m_quietLog{QString()};
    TimedOutput *m_output = nullptr;
    std::unique_ptr<TKTDirectPlay> m_queue;
};

QStringList MoveAnnouncements(int count) {
    const QStringList pieces{"pb.wav", "cp.wav", "bb.wav", "tp.wav", "db.wav", "rp.wav"};
    QStringList sequences;
    for (int i = 0; i < count; ++i) {
        const QChar from('A' + i % 8);
        const QChar to('A' + (i + 3) % 8);
        sequences << QStringLiteral("jogar.wav %1 de.wav %2%3.wav até.wav %4%5.wav")
                         .arg(pieces[i % pieces.size()])
                         .arg(from)
                         .arg(1 + i % 8)
                         .arg(to)
                         .arg(1 + (i + 5) % 8);
    }
    return sequences;
}

int Argument(const QStringList &args, const QString &name, int fallback) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int samples = std::max(1, Argument(args, "--samples", 400));
    const int sequences = std::max(1, Argument(args, "--sequences", 12));

    Bench bench;
    const QStringList vocabulary = ClipVocabulary();
    QStringList names;
    for (int i = 0; i < samples; ++i)
        names << vocabulary[i % vocabulary.size()];

    const std::vector<double> cold = bench.FirstStarts(vocabulary);
    const std::vector<double> warm = bench.FirstStarts(names);
    bench.Queue().Player().Cache.Enabled = false;
    const std::vector<double> uncached = bench.FirstStarts(names);
    bench.Queue().Player().Cache.Enabled = true;
    const std::vector<double> gaps = bench.Gaps(MoveAnnouncements(sequences));

    const Figures warmFigures = Summarise(warm);
    const Figures gapFigures = Summarise(gaps);
    Print("Say to first sound, clip read before", warmFigures, warm.size());
    Print("Say to first sound, first reading", Summarise(cold), cold.size());
    Print("Say to first sound, clips not kept", Summarise(uncached), uncached.size());
    Print("gap between clips of a sequence", gapFigures, gaps.size());

    // The two announcements at every rate: the clips are stretched when first read at a
    // rate, then said from memory like any other.
    const QStringList pawnMove{"jogar.wav pb.wav de.wav E2.wav até.wav E4.wav"};
    const QStringList captureWithCheck{"jogar.wav tb.wav tomou.wav pp.wav E5.wav", "check.wav"};
    double normalPawn = 0, fastestPawn = 0, normalCapture = 0, fastestCapture = 0;
    for (int step = 0; step < SpeechRate::StepCount; ++step) {
        bench.Queue().Player().Cache.SetTempo(SpeechRate::Tempo(step));
        const std::vector<double> stretching = bench.FirstStarts(vocabulary);
        const double pawn = bench.LengthMs(pawnMove);
        const double capture = bench.LengthMs(captureWithCheck);
        std::printf("rate %-11s e2-e4 %6.0f ms   capture with check %6.0f ms   first reading "
                    "median %6.3f ms\n",
                    qPrintable(SpeechRate::Name(step)), pawn, capture,
                    Summarise(stretching).median);
        if (step == 0) {
            normalPawn = pawn;
            normalCapture = capture;
        }
        fastestPawn = pawn;
        fastestCapture = capture;
    }
    bench.Queue().Player().Cache.SetTempo(1.0);
    const bool halved = fastestPawn < normalPawn / 2 && fastestCapture < normalCapture / 2;
    std::printf("fastest rate under half the normal length: %s\n", halved ? "yes" : "NO");

    const bool met = warmFigures.p95 <= 5.0 && gapFigures.p95 <= 12.0 && halved;
    std::printf("goals (first sound within 5 ms, gaps at most 12 ms, at p95): %s\n",
                met ? "met" : "NOT met");
    return met ? 0 : 1;
}
