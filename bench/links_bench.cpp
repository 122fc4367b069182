// SPDX-License-Identifier: GPL-3.0-or-later
// A page of many link controls on the real window (offscreen): the layout of 20,000 of them
// must take under a second and under 200 MB, in time that grows with their number; and forty
// tags of one large picture cost the memory of one.
#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/qt_main.h"
#include "platform/activex/registry.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"
#include "tools/hdbpack/builder.h"
#include "viewer/window/frmorb.h"

namespace {

namespace kind = orb::hdb::kind;

// Answers the window with nothing: the command line is empty, so the database and topic come from
// the string Page gives to ORBinit.
class NoForms : public orb::window::ProgramForms {
  public:
    void UnloadSplash() override {}
    std::string CommandLine() const override { return {}; }
    void ShowShutdown() override {}
    std::string ReadingFolder() const override { return {}; }
};

// Linux gives ru_maxrss in KB. It is the peak of the whole process and does not fall: after a case
// that reached 900 MB, one that needs 400 MB shows a grewMB of 0, so run a case by itself to read
// its own growth.
double MaxRssMB() {
    struct rusage ru {};
    ::getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// The window, showing topic 2 of a database of that topic and the objects it links to.
struct Page {
    explicit Page(const std::string& rtf, std::vector<hdbpack::ObjectDesc> more = {}) {
        activex::AddControlDirectory(ORB_CONTROL_DIR);
        g.gTmpDir = dir.path();
        // Stopped before the topic is shown, so that its ticks stay out of the timed passes.
        frm.tmrFileScan.setEnabled(false);
        hdbpack::Database db;
        db.classes = {"Main"};
        db.objects = {hdbpack::makeObject(kind::Topic, "Main", "Links", 2, rtf),
                      hdbpack::makeObject(kind::Topic, "Main", "Target", 3, "{\\rtf1 t}")};
        for (auto& o : more)
            db.objects.push_back(std::move(o));
        const std::string path = dir.path() + "links.hdb";
        hdbpack::build(db).write(path);
        frm.Move(0, 0, 12000, 9000);
        frm.Show();
        // The number after -jid must be that of the Links topic above, the one that holds the
        // tags.
        frm.ORBinit("-db" + path + " -jid2");
    }
    // The order of these members matters: frm is built from g and forms and is destroyed first,
    // while they, the scratch directory and the fake services still exist.
    testsupport::ScopedTestServices fakes;
    testsupport::ScratchDir dir{"orb-links-"};
    orb::state::ViewerState g;
    NoForms forms;
    orb::window::frmorb frm{g, forms};
};

// Every eighth tag ends a paragraph: with n = 10 the break follows tag 8, and tags 9 and 10 stand
// in a last paragraph without one.
std::string Repeat(const std::string& tag, std::int64_t n) {
    std::string rtf = "{\\rtf1 ";
    for (std::int64_t i = 0; i < n; ++i)
        rtf += tag + (i % 8 == 7 ? "\\par " : " ");
    return rtf + "}";
}

// Building the window and opening the database stay outside the timed loop, but count in grewMB,
// as the first reading is taken before them. Each pass also handles the pending events, so work
// the layout leaves to the event loop is timed too.
void LayOut(benchmark::State& state, const std::string& tag) {
    const double before = MaxRssMB();
    Page page(Repeat(tag, state.range(0)));
    for (auto _ : state) {
        page.frm.SDText();
        QApplication::processEvents();
    }
    int loaded = 0, widgets = 0;
    // One is taken off for element 0 of each array, which the widget loop below passes over by
    // starting at 1.
    for (orb::page::LinkArray a : orb::page::kLinkArrays)
        loaded += page.frm.links.Count(a) - 1;
    // Counts only elements that exist and have a control behind them, so this figure can be lower
    // than the one for controls.
    for (auto* arr : {&page.frm.lblJT, &page.frm.butJB, &page.frm.butQV})
        for (int i = 1; i < arr->Bound(); ++i)
            if ((*arr)(i) && (*arr)(i)->control()) ++widgets;
    state.counters["controls"] = loaded;
    state.counters["widgets"] = widgets;
    state.counters["messages"] = static_cast<double>(page.fakes.messageBoxes->calls.size());
    state.counters["maxRSS_MB"] = MaxRssMB();
    state.counters["grewMB"] = MaxRssMB() - before;
}

void BM_JumpButtons(benchmark::State& state) {
    LayOut(state, "<jb=x,3>");
}
BENCHMARK(BM_JumpButtons)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_QuickViewButtons(benchmark::State& state) {
    LayOut(state, "<qv=pdf,3>");
}
BENCHMARK(BM_QuickViewButtons)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_JumpLabels(benchmark::State& state) {
    LayOut(state, "<jt=next,3>");
}
BENCHMARK(BM_JumpLabels)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Forty tags of one 4000 x 4000 picture (a small PNG file, 64 MB once decoded).
void BM_FortyTagsOfOnePicture(benchmark::State& state) {
    QImage image(4000, 4000, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Read while the test image is still held, so its own 64 MB are in the base and not in grewMB.
    const double before = MaxRssMB();
    // The 7 in the tag is the number of the picture object. Decoding it anew for each of forty
    // tags would add about 39 x 64 = 2496 MB over the case of one tag.
    Page page(Repeat("<sp=p,7>", state.range(0)),
              {hdbpack::makeObject(kind::Picture, "Main", "Big", 7, png.toStdString())});
    for (auto _ : state) {
        page.frm.SDText();
        QApplication::processEvents();
    }
    state.counters["tags"] = static_cast<double>(state.range(0));
    state.counters["maxRSS_MB"] = MaxRssMB();
    state.counters["grewMB"] = MaxRssMB() - before;
}
// The single tag runs first: as the peak does not fall, grewMB for forty then shows only what they
// need beyond it.
BENCHMARK(BM_FortyTagsOfOnePicture)->Arg(1)->Arg(40)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return orbbench::RunWithApplication(argc, argv);
}
