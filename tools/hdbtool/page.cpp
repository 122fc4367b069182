// layout and render: a topic laid out by the viewer's own window, offscreen.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "platform/forms/test_services.h"
#include "platform/forms/twips.h"
#include "tools/hdbtool/tool.h"
#include "viewer/page/layout_json.h"
#include "viewer/window/frmorb.h"

namespace hdbtool {
namespace {

constexpr int kDefaultWidth = 5055;

struct PageRequest {
    std::string file;
    std::int32_t jid = 0;
    std::string out;
    int width = kDefaultWidth;
};

// FILE JID [OUT] [--width TWIPS]
bool parse(const Args& a, std::size_t positional, PageRequest& r, Io& io) {
    std::vector<std::string> pos;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--width") {
            std::int32_t w = 0;
            if (i + 1 >= a.size() || !wholeNumber(a[i + 1], w) || w < 1) {
                io.err << "hdbtool: --width takes a positive number of twips\n"
                       << usageLine() << '\n';
                return false;
            }
            r.width = w;
            ++i;
        } else {
            pos.push_back(a[i]);
        }
    }
    if (pos.size() != positional) {
        io.err << usageLine() << '\n';
        return false;
    }
    r.file = pos[0];
    if (wholeNumberArg("JID", pos[1], r.jid, io)) return false;
    if (positional > 2) r.out = pos[2];
    return true;
}

} // namespace

// The tool has no display of its own: it lays pages out offscreen, with an application
// object that lives only as long as the command (a test may bring its own).
std::unique_ptr<QApplication> offscreenApplication() {
    static int argc = 1;
    static char name[] = "hdbtool";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance()) return nullptr;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return std::make_unique<QApplication>(argc, argv);
}

namespace {

class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hdbtool-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Loads the file into an offscreen main window and lays JID out on a page whose viewport is
// r.width twips wide inside.
int layOut(const PageRequest& r, orb::window::frmorb& frm, Io& io) {
    orb::state::ViewerState& g = frm.g;
    if (int rc = openFile(r.file, g, io)) return rc;
    if (!frm.orbDBLoad()) {
        io.err << "This is not a valid .HDB file!\n";
        return kInvalid;
    }
    frm.SetMenuStatus(orb::state::True);
    frm.picVP.setWidth(r.width + (frm.picVP.Width() - frm.picVP.ScaleWidth()));
    g.gJID = r.jid;
    frm.GetTopic();
    g.gLayoutBusy = orb::state::False;
    frm.SDText();
    return kOk;
}

int withWindow(const PageRequest& r, Io& io,
               int (*after)(const PageRequest&, orb::window::frmorb&, Io&)) {
    const auto app = offscreenApplication();
    forms::ScopedTestServices quiet; // message boxes are recorded, never shown
    TempDir tmp;
    orb::state::ViewerState g;
    g.gTmpDir = tmp.path() + "/";
    orb::window::frmorb frm(g);
    frm.tmrFileScan.setEnabled(false);
    if (int rc = layOut(r, frm, io)) return rc;
    return after(r, frm, io);
}

int printJson(const PageRequest&, orb::window::frmorb& frm, Io& io) {
    io.out << orb::page::LayoutJson(frm.g, frm.picPA, frm.links) << '\n';
    return kOk;
}

// The page with its link controls, as tall as what is on it when that reaches below the
// page's own height (a one-line topic has a page of height 0).
int writePng(const PageRequest& r, orb::window::frmorb& frm, Io& io) {
    forms::PictureBox& box = frm.picPA.box();
    double bottom = box.Height();
    for (const auto& op : frm.picPA.Ops())
        bottom = std::max({bottom, op.Y2, op.Y});
    for (const auto& c : box.widget()->children())
        if (auto* w = qobject_cast<QWidget*>(c); w && w->isVisibleTo(box.widget()))
            bottom = std::max(bottom, forms::pixelsToTwips(w->geometry().bottom() + 1) + 0.0);
    const int maxTwips = forms::pixelsToTwips(30000); // a picture has its limits
    const int height = std::max(1, std::min(static_cast<int>(bottom + 0.5), maxTwips));
    box.setVisible(true);
    box.setHeight(height);
    QImage img(box.widget()->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    box.widget()->render(&img);
    if (!img.save(QString::fromStdString(r.out), "PNG")) {
        io.err << "hdbtool: cannot write " << r.out << '\n';
        return kUsage;
    }
    return kOk;
}

} // namespace

int cmdLayout(const Args& a, Io& io) {
    PageRequest r;
    if (!parse(a, 2, r, io)) return kUsage;
    return withWindow(r, io, printJson);
}

int cmdRender(const Args& a, Io& io) {
    PageRequest r;
    if (!parse(a, 3, r, io)) return kUsage;
    return withWindow(r, io, writePng);
}

} // namespace hdbtool
