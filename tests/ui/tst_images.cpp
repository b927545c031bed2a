// The compiled-in image bundle: every image path the UI code names loads, the
// bundle holds exactly the images the UI is drawn with, and the images whose
// size the widgets depend on have it.

#include "ImageProbes.h"
#include "QSelvaneImages.h"

#include <QDirIterator>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#ifndef BRINDLEMOR_SOURCE_DIR
#error "BRINDLEMOR_SOURCE_DIR must name the source tree"
#endif

namespace {

// Image paths as the code writes them, with or without the slash after the
// colon (both name the same resource). Paths built at run time (a name
// appended to ":/images/", or a "%1" to fill in) are left out.
QSet<QString> imagePathsIn(const QString& text)
{
    // Matches only a whole quoted literal. The character class has no quote, space or percent
    // sign, so a match cannot run past the closing quote. It also drops a prefix such as
    // ":/images/" followed by code, and a template such as "wifi_%1bar.png". The expression is
    // static, so it is compiled once for every file scanned.
    static const QRegularExpression path(QStringLiteral("\":/?images/([A-Za-z0-9_./-]+\\.png)\""));
    // A set, so a path named several times in one file is counted once for that file.
    QSet<QString> found;
    auto it = path.globalMatch(text);
    while (it.hasNext()) {
        // Group 0 is the whole match, quotes included: for "\":/images/home.png\"" that is 19
        // characters, and mid(1, 17) keeps ":/images/home.png". The path is stored as written,
        // with or without the slash.
        const QString literal = it.next().captured(0);
        found.insert(literal.mid(1, literal.size() - 2));
    }
    return found;
}

// Every image the bundle must hold: a rename or a lost file shows here.
const char* const expectedImages[] = {"MyBrindlemorLE",
                                      "action",
                                      "audio",
                                      "back",
                                      "book",
                                      "btn_del_grey",
                                      "btn_del_white",
                                      "btn_go",
                                      "btn_go_grey",
                                      "btn_mark",
                                      "btn_mark_grey",
                                      "btn_undo_grey",
                                      "btn_x1",
                                      "btn_x16",
                                      "btn_x4",
                                      "call-history",
                                      "check",
                                      "checkdisk",
                                      "coding",
                                      "copyto",
                                      "create",
                                      "dialpad",
                                      "eject",
                                      "eth1",
                                      "eth2",
                                      "exit-menu",
                                      "format",
                                      "goDw-grey",
                                      "goDw-white",
                                      "goUp-grey",
                                      "goUp-white",
                                      "headphone-blue",
                                      "headphone-white",
                                      "home",
                                      "input-blue",
                                      "input-settings",
                                      "input-white",
                                      "message",
                                      "mic1_off",
                                      "mic1_on",
                                      "mic2_off",
                                      "mic2_on",
                                      "mixer",
                                      "mobile1",
                                      "mobile2",
                                      "navleft",
                                      "navright",
                                      "network",
                                      "open_folder",
                                      "open_folder_grey",
                                      "output-blue",
                                      "output-gray",
                                      "output-white",
                                      "padlock_close",
                                      "padlock_open",
                                      "pause-white",
                                      "pencil-disable",
                                      "phone-call",
                                      "phone-green",
                                      "phone-hangup",
                                      "phone-red",
                                      "play-grey",
                                      "play-next-grey",
                                      "play-next-white",
                                      "play-prev-grey",
                                      "play-prev-white",
                                      "play-white",
                                      "potentiometer",
                                      "push-left-grey",
                                      "push-left-white",
                                      "push-right-grey",
                                      "push-right-white",
                                      "rec-grey",
                                      "rec-red",
                                      "rec-rgrey",
                                      "refresh",
                                      "save_grey",
                                      "save_white",
                                      "settings",
                                      "share",
                                      "share-disable",
                                      "shutdown",
                                      "status",
                                      "stop-grey",
                                      "stop-red",
                                      "stop-white",
                                      "switch_off",
                                      "switch_off_disabled",
                                      "switch_on",
                                      "switch_on_disabled",
                                      "tools",
                                      "tools_2",
                                      "trash",
                                      "trash-disable",
                                      "voice-call",
                                      "waves",
                                      "waves-disable",
                                      "wifi_0bar",
                                      "wifi_1bar",
                                      "wifi_2bar",
                                      "wifi_3bar",
                                      "wifi_4bar",
                                      "zoom_minus_grey",
                                      "zoom_minus_white",
                                      "zoom_plus_grey",
                                      "zoom_plus_white"};

} // namespace

// Each private slot is one QtTest test function. A slot ending in _data supplies the rows for the
// slot of the same name without the suffix.
class TestImages : public QObject
{
    Q_OBJECT

private slots:
    void pathScanner()
    {
        // The sample holds four literals. Only the first two are complete .png paths. The third is
        // a bare prefix joined at run time, and the fourth has a "%1" that the character class
        // rejects.
        const QSet<QString> found = imagePathsIn(QStringLiteral(
            "QIcon(QStringLiteral(\":/images/home.png\")); setIcon(\":images/play-grey.png\");\n"
            "QString(\":/images/\") + name; QStringLiteral(\":/images/wifi_%1bar.png\");"));
        // The slashless form stays as written rather than being normalised, so both spellings
        // reach the loading checks as separate keys.
        QCOMPARE(found, (QSet<QString>{QStringLiteral(":/images/home.png"),
                                       QStringLiteral(":images/play-grey.png")}));
    }

    void everyNamedImageLoads()
    {
        // The macro is pasted as a string literal in front of "/src". The #error above makes the
        // build fail when it is not defined.
        const QString sources = QStringLiteral(BRINDLEMOR_SOURCE_DIR "/src");
        // The directory path is the failure message, so a wrong source tree shows where the test
        // looked.
        QVERIFY2(QFileInfo(sources).isDir(), qPrintable(sources));
        // Sorted map from image path to the source files that name it. The sorting gives a stable,
        // alphabetical failure message.
        QMap<QString, QStringList> namedBy;
        // Recurses into every subdirectory of src and reads only .cpp and .h files.
        QDirIterator it(sources, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // A file that cannot be opened fails the test at once, with that file's name.
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QString text = QString::fromUtf8(file.readAll());
            // A file joins a path's list only once, because imagePathsIn returns a set.
            for (const QString& path : imagePathsIn(text))
                namedBy[path].append(QDir(sources).relativeFilePath(file.fileName()));
        }
        // The UI names well over a hundred image paths: a scan that finds far fewer has
        // stopped looking, and the check below would pass over nothing.
        QVERIFY2(namedBy.size() >= 100,
                 qPrintable(QStringLiteral("only %1 image paths found").arg(namedBy.size())));
        // Loads each path through QPixmap, which resolves the ":" resource prefix. A null pixmap
        // means the path is not in the bundle or does not decode.
        QStringList broken;
        for (auto i = namedBy.cbegin(); i != namedBy.cend(); ++i)
            if (QPixmap(i.key()).isNull())
                broken << QStringLiteral("%1 (%2)").arg(i.key(),
                                                        i.value().join(QStringLiteral(", ")));
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("images that do not load: ") +
                                              broken.join(QStringLiteral("; "))));
    }

    void bundleHoldsExpectedImages()
    {
        QSet<QString> bundled;
        // No Subdirectories flag is given, so only files directly under ":/images" are listed and
        // compared.
        QDirIterator it(QStringLiteral(":/images"), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            // Every bundled file must also decode, not just be present.
            QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
            // fileName() is the bare name, such as "home.png", which matches the ".png" names
            // built from expectedImages below.
            bundled.insert(it.fileName());
        }
        QSet<QString> expected;
        for (const char* name : expectedImages)
            expected.insert(QLatin1String(name) + QLatin1String(".png"));
        // The differences run both ways: missing holds listed names absent from the bundle,
        // unexpected holds bundled names absent from the list. QSet::values() has no defined
        // order.
        const QStringList missing = (expected - bundled).values();
        const QStringList unexpected = (bundled - expected).values();
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("missing: ") + missing.join(QLatin1Char(' '))));
        QVERIFY2(unexpected.isEmpty(),
                 qPrintable(QStringLiteral("not expected: ") + unexpected.join(QLatin1Char(' '))));
    }

    // The switch and padlock widgets centre or stretch these whole images.
    void fixedSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // Row names are the bare image names, so a failing row says which image has the wrong
        // size.
        for (const char* name :
             {"switch_on", "switch_off", "switch_on_disabled", "switch_off_disabled"})
            QTest::newRow(name) << QStringLiteral(":/images/%1.png").arg(QLatin1String(name))
                                << QSize(244, 102);
        // The two padlock pictures are checked at 128 x 120.
        for (const char* name : {"padlock_open", "padlock_close"})
            QTest::newRow(name) << QStringLiteral(":/images/%1.png").arg(QLatin1String(name))
                                << QSize(128, 120);
    }

    void fixedSizes()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // A picture that fails to load also fails its row, because its size cannot equal the
        // expected one.
        QCOMPARE(QPixmap(path).size(), size);
    }

    // Pictograms sit on the black device background or on coloured buttons:
    // their ground must stay transparent (the logo and switches fill theirs).
    void transparentGround()
    {
        QStringList opaque;
        QDirIterator it(QStringLiteral(":/images"), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = it.fileName();
            // The switch pictures and the logo are excluded by name, the switches by prefix, so a
            // new "switch_" image is never checked here.
            if (name.startsWith(QLatin1String("switch_")) ||
                name == QLatin1String("MyBrindlemorLE.png"))
                continue;
            const QImage image(path);
            // Only the top-left pixel is sampled. A picture with a clear corner but an opaque
            // ground elsewhere still passes.
            const QRgb corner = image.pixel(0, 0);
            // An image with no alpha channel fails even if its corner happens to be black, since
            // it cannot be transparent anywhere.
            if (qAlpha(corner) != 0 || !image.hasAlphaChannel())
                opaque << name;
        }
        QVERIFY2(opaque.isEmpty(), qPrintable(opaque.join(QLatin1Char(' '))));
    }

    // The widgets take their pictures from one shared store: what it hands
    // out must be the picture the path names, the same decoded copy every
    // time, and nothing for a path that names no picture.
    void sharedPicturesAreTheFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::newRow("icon") << QStringLiteral(":/images/home.png") << true;
        // Checks that the store accepts the slashless spelling the source scan also allows.
        QTest::newRow("written without the slash")
            << QStringLiteral(":images/play-grey.png") << true;
        QTest::newRow("switch") << QStringLiteral(":/images/switch_on.png") << true;
        // The one path that names no picture. It exercises the null results and the early return
        // in the test.
        QTest::newRow("no such picture") << QStringLiteral(":/images/no-such-picture.png") << false;
    }

    void sharedPicturesAreTheFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        // The second call passes the same path as a const char*, so the QString and C-string forms
        // of pixmap() are both exercised.
        const QPixmap first = QSelvaneImages::pixmap(path);
        const QPixmap again = QSelvaneImages::pixmap(path.toLatin1().constData());
        QCOMPARE(first.isNull(), !exists);
        // For the icon, the store must agree with a QIcon built straight from the path about being
        // null, whatever QIcon reports for that path.
        QCOMPARE(QSelvaneImages::icon(path).isNull(), QIcon(path).isNull());
        // The 16 x 16 rendering is null exactly when no picture exists, so a missing path cannot
        // hide behind a non-null but empty icon.
        QCOMPARE(QSelvaneImages::icon(path).pixmap(QSize(16, 16)).isNull(), !exists);
        if (!exists)
            return;
        // Equal cache keys mean both calls returned the same shared pixmap data, not two decodes
        // of the file.
        QCOMPARE(again.cacheKey(), first.cacheKey());
        QVERIFY(ImageProbes::pixmapShows(first, path));
        // The icon draws what an icon made from the file draws, in every mode.
        const QIcon shared = QSelvaneImages::icon(path);
        // Repeated icon() calls must return one shared icon, checked the same way by cache key.
        QCOMPARE(QSelvaneImages::icon(path).cacheKey(), shared.cacheKey());
        const QIcon own(path);
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
            // Renders at half the picture's size, e.g. 244 x 102 for switch_on gives 122 x 51.
            // Each mode must then produce pixel-identical images from the shared icon and a fresh
            // QIcon.
            const QSize size = first.size() / 2;
            QCOMPARE(shared.pixmap(size, mode).toImage(), own.pixmap(size, mode).toImage());
        }
    }
};

QTEST_MAIN(TestImages)
#include "tst_images.moc"
