/*
 * Builds the list of every image the generator makes, one ImageRecipe per file, grouped by the
 * part of the device interface that shows it. Each add* helper appends to one shared vector, and
 * imageCatalogue calls them in a fixed order, which becomes the order of the returned list. A
 * recipe's draw member is a closure run later on a Canvas of the recipe's size and ink. Most
 * closures centre a Breeze icon; others call Drawings functions, sometimes several in turn on the
 * same canvas, each drawing over the one before.
 */
#include "Catalogue.h"

#include "Canvas.h"
#include "Drawings.h"

namespace {

// Most pictograms sit on buttons of 90 to 180 pixels and in 72-pixel menu
// labels: a 22-pixel Breeze design at 3x (66 pixels) on a 72-pixel canvas.
const QSize standard(72, 72);
// The status bar's network buttons (46 x 38) and microphone buttons (34 x 38)
// keep a 16-pixel Breeze design at 2x.
const QSize statusNet(44, 36);
// A 16-pixel design at 2x is 32 pixels, so the microphone glyph exactly fills this canvas; the
// recipes below shift it 6 pixels left so the digit fits on the right.
const QSize statusMic(32, 32);

// One colour version of a family: the text appended to the stem, the ink the icon is flattened to,
// and that ink's name for the README.
struct Variant
{
    const char* suffix;
    QColor ink;
    const char* inkName;
};

// The closure captures icon and degrees by value, so it stays valid after the caller's strings are
// gone. A 22-pixel design at 3x is 66 pixels, leaving 3 pixels on each side of the 72-pixel
// standard canvas.
std::function<void(Canvas&)> breeze(const QString& icon, qreal degrees = 0)
{
    return [icon, degrees](Canvas& canvas) { canvas.breezeCentred(icon, 22, 3, degrees); };
}

// draw is moved into the recipe. Recipes keep the order of these calls.
void add(std::vector<ImageRecipe>& all, const QString& name, const QSize& size, const QColor& ink,
         const QString& inkName, std::function<void(Canvas&)> draw, const QString& shownOn)
{
    all.push_back(ImageRecipe{name, size, ink, inkName, std::move(draw), shownOn});
}

// Every member of a family has the standard size and the same icon; only name and ink differ. For
// example, "play" with the white and grey variants gives "play-white" and "play-grey".
void addFamily(std::vector<ImageRecipe>& all, const QString& stem,
               std::initializer_list<Variant> variants, const QString& icon, const QString& shownOn)
{
    for (const Variant& v : variants)
        add(all, stem + QLatin1String(v.suffix), standard, v.ink, QLatin1String(v.inkName),
            breeze(icon), shownOn);
}

// A Breeze 16-pixel design at 2x on the left, the interface number beside it.
std::function<void(Canvas&)> numberedStatusIcon(const QString& icon, int number,
                                                const QPointF& glyphAt, const QRectF& digitBox)
{
    // [=] copies icon, number and both geometry values into the closure, because it runs long
    // after this function returns. The glyph goes down first, so the digit is drawn over it where
    // they overlap.
    return [=](Canvas& canvas) {
        canvas.breeze(icon, 16, 2, glyphAt);
        Drawings::digit(canvas, number, digitBox);
    };
}

void addNavigation(std::vector<ImageRecipe>& all)
{
    const QColor w = Ink::white;
    const QString white = QStringLiteral("white");
    add(all, "home", standard, w, white, breeze("go-home"), "home buttons of the pages");
    add(all, "back", standard, w, white, breeze("system-log-out"),
        "back button of the audio input settings");
    add(all, "navleft", standard, w, white, breeze("go-previous"), "menu header: back arrow");
    add(all, "navright", standard, w, white, breeze("go-next"), "menu rows that open a submenu");
    add(all, "action", standard, w, white, breeze("key-enter"), "menu rows that run an action");
    // On 80 x 80 the 66-pixel icon keeps 7 pixels of margin on each side.
    add(all, "check", QSize(80, 80), w, white, breeze("dialog-ok-apply"),
        "menu header: apply changes");
    add(all, "refresh", QSize(80, 80), w, white, breeze("view-refresh"), "menu header: refresh");
    add(all, "exit-menu", standard, w, white, breeze("dialog-close"),
        "settings menu entry Exit; Close buttons of the drive and project popups");
}

void addHomeAndMenus(std::vector<ImageRecipe>& all)
{
    const QColor w = Ink::white;
    const QString white = QStringLiteral("white");
    add(all, "network", standard, w, white, breeze("globe"),
        "home tiles Stream 1/2; Network menu entry; call page");
    add(all, "voice-call", standard, w, white, breeze("call-start"), "home tile Voice");
    // The equaliser icon is drawn turned 90 degrees.
    add(all, "mixer", standard, w, white, breeze("view-media-equalizer", 90), "home tile Mixer");
    add(all, "audio", standard, w, white, breeze("audio-volume-high"),
        "home tile and menu entry Audio");
    // A plain function pointer converts to the std::function; gear draws its own outline on the
    // design grid instead of using a theme icon.
    add(all, "settings", standard, w, white, &Drawings::gear,
        "home tile Settings; settings buttons of the call and recording pages");
    add(all, "tools", standard, w, white, breeze("tools"), "home tile and menu entry Tools");
    add(all, "status", standard, w, white, breeze("help-about"),
        "home tile and menu entry Status; call page");
    add(all, "coding", standard, w, white, breeze("format-text-code"),
        "menu entry Coding; call page");
    add(all, "book", standard, w, white, breeze("address-book-new"), "menu entry Book; call pages");
    add(all, "shutdown", standard, w, white, breeze("system-shutdown"), "menu row Reboot");
    // Drawings::logo takes its colours from the emblem and never reads the canvas ink, so the
    // white given here is not used and the README says "own colours".
    add(all, "MyBrindlemorLE", QSize(96, 96), w, QStringLiteral("own colours"), &Drawings::logo,
        "about box and window icon (the desktop icon is the same drawing)");
}

void addCalls(std::vector<ImageRecipe>& all)
{
    const QColor w = Ink::white;
    const QString white = QStringLiteral("white");
    add(all, "call-history", standard, w, white, breeze("view-history"), "call pages");
    add(all, "dialpad", standard, w, white, breeze("input-dialpad"), "stream call page");
    add(all, "phone-green", standard, Ink::green, "green", breeze("call-start"),
        "voice page: call button");
    add(all, "phone-red", standard, Ink::red, "red", breeze("call-stop"),
        "voice page: hang-up button");
    // Drawn whole into 80 x 80 on the call tile, whose fill is green, yellow
    // or red with black text: dark reads on all three.
    add(all, "phone-call", QSize(80, 80), Ink::dark, "dark", breeze("call-start"),
        "stream call tile, a number is ready");
    add(all, "phone-hangup", QSize(80, 80), Ink::dark, "dark", breeze("call-stop"),
        "stream call tile, a call is up");
    // On the white button of the window's bottom bar (98 x 66, border 4).
    add(
        all, "message", QSize(48, 48), Ink::dark, "dark",
        [](Canvas& canvas) { canvas.breezeCentred("dialog-messages", 22, 2); },
        "bottom bar: message button");
}

void addStatusBar(std::vector<ImageRecipe>& all)
{
    // The status bar's buttons are mid-grey (network) or white (microphones)
    // with black text, so their pictograms are dark.
    const QString dark = QStringLiteral("dark");
    // Each pass adds mic, mic off, Ethernet and mobile images for interface n, so the list holds
    // mic1_on, mic1_off, eth1, mobile1, then the same four for 2.
    for (int n = 1; n <= 2; ++n) {
        const QString mic = QStringLiteral("mic%1").arg(n);
        // The glyph spans x -6 to 26; the digit box spans x 17 to 31 and y 13 to 31, so the number
        // sits in the lower right corner, over the glyph's right edge.
        add(all, mic + "_on", statusMic, Ink::dark, dark,
            numberedStatusIcon("audio-input-microphone", n, {-6, 0}, {17, 13, 14, 18}),
            "status bar: microphone input on");
        // Off: the same microphone, faded and struck through.
        add(
            all, mic + "_off", statusMic, Ink::dark, dark,
            [n](Canvas& canvas) {
                // Black with alpha 110 flattens the glyph to a faded shade instead of the canvas's
                // full dark ink. The strike then cuts its gap and draws its line, and the digit
                // goes last, so the cut never eats into the number.
                canvas.breeze("audio-input-microphone", 16, 2, {-6, 0}, 0, QColor(0, 0, 0, 110));
                Drawings::strike(canvas, {3, 4}, {15, 25});
                Drawings::digit(canvas, n, {17, 13, 14, 18});
            },
            "status bar: microphone input off");
        add(
            all, QStringLiteral("eth%1").arg(n), statusNet, Ink::dark, dark,
            [n](Canvas& canvas) {
                // The socket fills x 3 to 27 and y 7 to 29 of the 44 x 36 canvas; the digit box (x
                // 28 to 42, y 14 to 34) lies just right of it.
                Drawings::ethernetPort(canvas, {3, 7, 24, 22});
                Drawings::digit(canvas, n, {28, 14, 14, 20});
            },
            "status bar: Ethernet interface");
        // The 32-pixel phone spans x 1 to 33, so the digit box starting at x 28 overlaps its right
        // edge.
        add(all, QStringLiteral("mobile%1").arg(n), statusNet, Ink::dark, dark,
            numberedStatusIcon("smartphone", n, {1, 2}, {28, 14, 14, 20}),
            "status bar: mobile interface");
    }
    // Five images, wifi_0bar to wifi_4bar: with 0 every element of the fan is faint, with 4 none
    // is.
    for (int bars = 0; bars <= 4; ++bars)
        add(
            all, QStringLiteral("wifi_%1bar").arg(bars), statusNet, Ink::dark, dark,
            [bars](Canvas& canvas) { Drawings::wifiFan(canvas, bars); },
            "status bar: Wi-Fi signal");
}

void addAudio(std::vector<ImageRecipe>& all)
{
    const QColor w = Ink::white;
    const QString white = QStringLiteral("white");
    // 108 x 72 is wider than square; see Drawings::headphones.
    add(all, "headphone-white", QSize(108, 72), w, white, &Drawings::headphones,
        "mixer navigation: headphone mixes");
    add(all, "headphone-blue", QSize(108, 72), Ink::blue, "blue", &Drawings::headphones,
        "mixer navigation: the headphone mix shown");
    // Gives "input-white" and "input-blue"; port(false) draws the arrow entering the socket.
    for (const Variant& v : {Variant{"-white", w, "white"}, Variant{"-blue", Ink::blue, "blue"}})
        add(
            all, QLatin1String("input") + QLatin1String(v.suffix), standard, v.ink,
            QLatin1String(v.inkName), [](Canvas& canvas) { Drawings::port(canvas, false); },
            "mixer navigation: STREAMS");
    // Three versions; the grey file ends in "-gray" while the README name is "grey".
    for (const Variant& v : {Variant{"-white", w, "white"}, Variant{"-blue", Ink::blue, "blue"},
                             Variant{"-gray", Ink::grey, "grey"}})
        add(
            all, QLatin1String("output") + QLatin1String(v.suffix), standard, v.ink,
            QLatin1String(v.inkName), [](Canvas& canvas) { Drawings::port(canvas, true); },
            "mixer navigation: LINE/USB, AES67");
    add(all, "input-settings", standard, w, white, breeze("audio-card"),
        "audio page: Hardware settings");
    add(all, "potentiometer", QSize(75, 75), w, white, &Drawings::potentiometer,
        "audio and monitoring pages, beside the hardware gains and balance locks");
    add(
        all, "padlock_open", QSize(128, 120), w, white,
        [](Canvas& canvas) { Drawings::padlock(canvas, true); }, "balance padlocks");
    add(
        all, "padlock_close", QSize(128, 120), w, white,
        [](Canvas& canvas) { Drawings::padlock(canvas, false); }, "balance padlocks");
    // switchImage picks all its colours from the on and enabled flags and ignores the canvas ink,
    // hence "own colours".
    const QSize switchSize(244, 102);
    const QString own = QStringLiteral("own colours");
    add(
        all, "switch_on", switchSize, w, own,
        [](Canvas& canvas) { Drawings::switchImage(canvas, true, true); }, "switches");
    add(
        all, "switch_off", switchSize, w, own,
        [](Canvas& canvas) { Drawings::switchImage(canvas, false, true); }, "switches");
    add(
        all, "switch_on_disabled", switchSize, w, own,
        [](Canvas& canvas) { Drawings::switchImage(canvas, true, false); }, "disabled switches");
    add(
        all, "switch_off_disabled", switchSize, w, own,
        [](Canvas& canvas) { Drawings::switchImage(canvas, false, false); }, "disabled switches");
}

void addTransport(std::vector<ImageRecipe>& all)
{
    const Variant white{"-white", Ink::white, "white"};
    const Variant grey{"-grey", Ink::grey, "grey"};
    addFamily(all, "play", {white, grey}, "media-playback-start", "folder and editor pages");
    addFamily(all, "play-next", {white, grey}, "media-skip-forward", "folder and editor pages");
    addFamily(all, "play-prev", {white, grey}, "media-skip-backward", "folder and editor pages");
    addFamily(all, "pause", {white}, "media-playback-pause", "folder page");
    // Stop adds a third, red variant inline: stop-white, stop-grey, stop-red.
    addFamily(all, "stop", {white, grey, {"-red", Ink::red, "red"}}, "media-playback-stop",
              "folder, editor and recording pages");
    // recordButton takes ring and dot colours as arguments, so the recipe's ink is only the README
    // entry; rec-rgrey therefore records grey ink with a name describing both colours.
    add(
        all, "rec-grey", standard, Ink::grey, "grey",
        [](Canvas& canvas) { Drawings::recordButton(canvas, Ink::grey, Ink::grey); },
        "recording page: no usable drive");
    add(
        all, "rec-rgrey", standard, Ink::grey, "grey ring, red dot",
        [](Canvas& canvas) { Drawings::recordButton(canvas, Ink::grey, Ink::red); },
        "recording page: ready to record");
    add(
        all, "rec-red", standard, Ink::red, "red",
        [](Canvas& canvas) { Drawings::recordButton(canvas, Ink::red, Ink::red); },
        "recording page: recording; home tile Recorder");
}

void addFiles(std::vector<ImageRecipe>& all)
{
    const Variant white{"-white", Ink::white, "white"};
    const Variant grey{"-grey", Ink::grey, "grey"};
    // An empty suffix gives the bare stem: "trash" in white, "trash-disable" in grey.
    const Variant disabled{"-disable", Ink::grey, "grey"};
    const Variant plain{"", Ink::white, "white"};
    addFamily(all, "push-right", {white, grey}, "arrow-right-double",
              "folder page: take to playlist");
    addFamily(all, "push-left", {white, grey}, "arrow-left-double",
              "folder page: back to the takes");
    addFamily(all, "goUp", {white, grey}, "arrow-up", "folder page: move up");
    addFamily(all, "goDw", {white, grey}, "arrow-down", "folder page: move down");
    addFamily(all, "trash", {plain, disabled}, "edit-delete", "folder and editor pages; popups");
    addFamily(all, "share", {plain, disabled}, "document-share", "folder page: upload");
    addFamily(all, "waves", {plain, disabled}, "kdenlive-show-audiothumb",
              "folder page: edit the recording; home tile Editor");
    // Only the disabled variant exists, so the single file is "pencil-disable".
    addFamily(all, "pencil", {disabled}, "document-edit", "folder page: edit the metadata");
    add(all, "tools_2", standard, Ink::white, "white", breeze("configure"),
        "folder page: manage drive and project");
    add(all, "create", standard, Ink::white, "white", breeze("document-new"),
        "project popup: Create");
    add(all, "copyto", standard, Ink::white, "white", breeze("edit-copy"),
        "project popup: Copy To");
    add(all, "format", standard, Ink::white, "white", breeze("edit-clear-all"),
        "drive popup: Format");
    // The drive icon is centred first, then the badge at (52, 52), radius 12, clears a 15-pixel
    // disc of it so the tick badge stands apart from the drive.
    add(
        all, "checkdisk", standard, Ink::white, "white",
        [](Canvas& canvas) {
            canvas.breezeCentred("drive-harddisk");
            Drawings::checkBadge(canvas, {52, 52}, 12);
        },
        "drive popup: Repair");
    add(all, "eject", standard, Ink::white, "white", breeze("media-eject"), "drive popup: Eject");
}

void addEditor(std::vector<ImageRecipe>& all)
{
    // The editor names use underscores: "save_white", "save_grey"; with plain, "open_folder" and
    // "open_folder_grey".
    const Variant white{"_white", Ink::white, "white"};
    const Variant grey{"_grey", Ink::grey, "grey"};
    const Variant plain{"", Ink::white, "white"};
    addFamily(all, "open_folder", {plain, grey}, "document-open-folder",
              "editor page: open a project; home tile Files");
    addFamily(all, "save", {white, grey}, "document-save", "editor page: save");
    addFamily(all, "btn_go", {plain, grey}, "arrow-down-double",
              "editor page: add the recording to the project");
    addFamily(all, "btn_mark", {plain, grey}, "bookmark-new", "editor page: add a mark");
    addFamily(all, "btn_del", {white, grey}, "bookmark-remove", "editor page: remove a mark");
    addFamily(all, "btn_undo", {grey}, "edit-undo", "editor page: undo");
    // factor points at string literals, which live for the whole program, so capturing the pointer
    // is enough. Names come out as btn_x1, btn_x4 and btn_x16; the text drawn is the
    // multiplication sign followed by the factor.
    for (const char* factor : {"1", "4", "16"})
        add(
            all, QStringLiteral("btn_x%1").arg(QLatin1String(factor)), standard, Ink::white,
            "white",
            [factor](Canvas& canvas) {
                Drawings::stepFactor(canvas, QStringLiteral("\u00d7%1").arg(QLatin1String(factor)));
            },
            "editor page: step factor");
    // plus is the outer loop, giving zoom_plus_white, zoom_plus_grey, zoom_minus_white,
    // zoom_minus_grey in that order. Each draws the lens icon first, then the sign inside it.
    for (const bool plus : {true, false})
        for (const Variant& v : {white, grey})
            add(
                all, QLatin1String(plus ? "zoom_plus" : "zoom_minus") + QLatin1String(v.suffix),
                standard, v.ink, QLatin1String(v.inkName),
                [plus](Canvas& canvas) {
                    canvas.breezeCentred("edit-find");
                    Drawings::zoomSign(canvas, plus);
                },
                "editor page: zoom");
}

} // namespace

// Builds a fresh vector on each call; the order of these calls is the order of the images in the
// result.
std::vector<ImageRecipe> imageCatalogue()
{
    std::vector<ImageRecipe> all;
    addNavigation(all);
    addHomeAndMenus(all);
    addCalls(all);
    addStatusBar(all);
    addAudio(all);
    addTransport(all);
    addFiles(all);
    addEditor(all);
    return all;
}
