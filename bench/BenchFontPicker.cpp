#include "BenchClock.h"
#include "controls/ui/PLFontPicker.h"
#include "platform/PLFontManager.h"

#include <QFontDatabase>

#include <benchmark/benchmark.h>

// A thousand fonts set in turn on a font picker, as an inspector does while the selection moves (the
// goal is 2 ms each): the title and the style and size submenus follow; the family submenu waits until
// it opens.
void BM_FontPickerSetCurrentFont(benchmark::State& state)
{
    QList<QFont> fonts;
    const QStringList families = QFontDatabase::families();
    for (int i = 0; i < 1000 && !families.isEmpty(); ++i) {
        const QString& family = families.at(i % families.size());
        QFont font = QFontDatabase::font(family, QFontDatabase::styles(family).value(0), 12);
        setFontSize(font, 8 + i % 20);
        fonts << font;
    }
    PLFontPicker picker;
    double each = 0;
    for (auto _ : state) {
        const auto start = PLBenchClock::now();
        for (const QFont& font : fonts)
            picker.setCurrentFont(font);
        each += PLBenchClock::millisecondsSince(start) / double(std::max<qsizetype>(1, fonts.size()));
    }
    state.counters["fonts"] = double(fonts.size());
    state.counters["per_font_ms"] = each / double(state.iterations());
}
BENCHMARK(BM_FontPickerSetCurrentFont)->Unit(benchmark::kMillisecond)->Iterations(3);
