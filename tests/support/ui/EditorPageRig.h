#pragma once

// EditorPageRig: the editor page in its rig. The process-wide facade is
// connected to a fresh fake device with the UI's identity; the device holds
// the recorder configuration (drive "internal", project "Show") and an edit
// project whose three lists the rig keeps (m_lists, by element kind) and
// changes as the device would on an add or a remove; the peak files lie in a
// temporary folder, which the device names as the project's folder. The page
// is built at 1280 x 720, not shown: showPage() runs its show sequence.
//
//   class tst_Foo : public QObject, protected EditorPageRig { ... };
//   void tst_Foo::init() { QVERIFY2(startRig(), qPrintable(rigError())); }
//   void tst_Foo::cleanup() { QVERIFY(stopRig()); }

#include "CCom.h"
#include "Conversions.h"
#include "FakeDevice.h"
#include "ImageProbes.h"
#include "PeakFileWriter.h"
#include "PopupHelper.h"
#include "QSelvaneButton.h"
#include "QSelvaneEditorPage.h"
#include "QSelvaneMessage.h"
#include "TComDevice.h"
#include "waveform/DrawBarGraph.h"

#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace EditorProbes {

using Values = FakeDevice::Values;

inline const std::string kWav = "20240312_061130_003_Interview.wav";
inline const std::string kDat = kWav + ".dat";
inline const std::string kDevicePath = "/media/internal/Show/";
inline const std::string kTracks = "project_element_tracks";
inline const std::string kMarks = "project_element_marks";
inline const std::string kSeparators = "project_separators";
inline const std::string kElementList = "projet_element_list";

inline QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// A mark or separator item as the device lists it.
inline QString markItem(qint64 samples)
{
    return QStringLiteral("|||%1||%2|").arg(samples).arg(samples / 48);
}

inline QString trackItem(const std::string& source, const std::string& wavmap, qint64 start,
                         qint64 end, int channel = 0)
{
    return QStringLiteral("%1|%2|%3|%4|%5|x|y")
        .arg(text(source), text(wavmap))
        .arg(channel)
        .arg(start)
        .arg(end);
}

// What the page asked, one word per request: the action of a DO, "list
// <kind>" for an element list, "db get <keys>" / "db set k=v ..." for the
// database, "config" for the recorder configuration read it does first.
inline QString word(const FakeDevice::Request& r)
{
    if (!r.action.empty())
        return text(r.action);
    if (!r.params.lists.empty() && r.params.lists.front() == kElementList)
        return QStringLiteral("list ") + text(r.value("project_element"));
    if (r.target == "db" && r.params.gets.size() > 1)
        return QStringLiteral("config");
    if (r.target == "db" && !r.params.gets.empty())
        return QStringLiteral("db get ") + text(r.params.gets.front());
    if (r.target == "db") {
        QStringList pairs;
        for (const auto& pair : r.params.values)
            if (pair.first != "target" && pair.first != "cat" && pair.first != "type" &&
                pair.first != "controller_id")
                pairs << text(pair.first) + QLatin1Char('=') + text(pair.second);
        return QStringLiteral("db set ") + pairs.join(QLatin1Char(' '));
    }
    return text(r.verb + ' ' + r.target);
}

// The words, without the configuration reads the page makes before each
// request.
inline QStringList words(const FakeDevice& dev)
{
    QStringList all;
    for (const FakeDevice::Request& r : dev.requests()) {
        const QString w = word(r);
        if (w != QLatin1String("config"))
            all << w;
    }
    return all;
}

// The values of the last request with this action (empty when none).
inline Values lastValues(const FakeDevice& dev, const std::string& action)
{
    for (auto it = dev.requests().rbegin(); it != dev.requests().rend(); ++it)
        if (it->action == action) {
            Values values(it->params.values.begin(), it->params.values.end());
            values.erase("action");
            return values;
        }
    return {};
}

inline int countOf(const FakeDevice& dev, const std::string& action)
{
    return int(std::count_if(dev.requests().begin(), dev.requests().end(),
                             [&](const FakeDevice::Request& r) { return r.action == action; }));
}

inline QString openMessage()
{
    const QSelvaneMessage* message = PopupHelper::openPopup<QSelvaneMessage>();
    return message ? message->text() : QString();
}

// Whether the button shows the image.
inline bool shows(const QSelvaneButton* button, const char* path)
{
    return ImageProbes::iconShows(button->icon(), QLatin1String(path));
}

} // namespace EditorProbes

class EditorPageRig
{
protected:
    bool startRig()
    {
        m_rigError.clear();
        if (!m_peaks.isValid()) {
            m_rigError = QStringLiteral("no temporary folder");
            return false;
        }
        m_dev = std::make_unique<FakeDevice>();
        zel::CCom* com = zel::CCom::instance();
        com->close();
        com->setIdentity("ui", "brindlemor_ui");
        if (!m_dev->start() || !m_dev->connectClient(*com)) {
            m_rigError =
                QStringLiteral("the facade did not reach the fake device: ") + m_dev->errorString();
            return false;
        }
        const std::pair<const char*, const char*> config[] = {
            {"media_dest", "internal"}, {"project", "Show"},      {"filename", "Record"},
            {"autorecord", "off"},      {"media_src", "stream1"}, {"format", "wav"},
            {"is_ftp", "off"},          {"is_editor_mode", "on"}, {"editor_next_wav", ""}};
        for (const auto& pair : config)
            m_dev->setParam("db", "", pair.first, pair.second);
        m_lists.clear();
        serveDevice();
        m_page = std::make_unique<QSelvaneEditorPage>();
        m_page->resize(1280, 720);
        QPalette pal = m_page->palette();
        pal.setBrush(QPalette::Window, Qt::black);
        m_page->setPalette(pal);
        m_page->setAutoFillBackground(true);
        return true;
    }

    // False when a popup stayed open.
    bool stopRig()
    {
        const bool closed = PopupHelper::closeAllPopups();
        m_page.reset();
        zel::CCom::instance()->close();
        m_dev.reset();
        return closed;
    }

    const QString& rigError() const { return m_rigError; }
    QSelvaneEditorPage& page() { return *m_page; }
    std::string folder() const { return m_peaks.path().toStdString() + '/'; }

    template <class T> T* child(const char* name) const
    {
        return m_page->findChild<T*>(QLatin1String(name));
    }
    QSelvaneButton* button(const char* name) const { return child<QSelvaneButton>(name); }
    QString label(const char* name) const { return child<QLabel>(name)->text(); }
    DrawBarGraph* fileView() const { return child<DrawBarGraph>("fileView"); }
    DrawBarGraph* projectView() const { return child<DrawBarGraph>("projectView"); }

    bool writePeak(const std::string& name, qint64 lengthMs, int channels = 2)
    {
        QString error;
        const bool written =
            writeSyntheticPeakFile(m_peaks.path(), EditorProbes::text(name), lengthMs,
                                   peakfile::kLevelCount, &error, channels);
        if (!written)
            qWarning("%s", qPrintable(error));
        return written;
    }

    void handOver(const std::string& wav) { m_dev->setParam("db", "", "editor_next_wav", wav); }

    // A recording handed over and its peak file: the page opens it.
    bool showWithRecording(qint64 lengthMs = 30000)
    {
        if (!writePeak(EditorProbes::kDat, lengthMs))
            return false;
        handOver(EditorProbes::kWav);
        m_page->show();
        return PopupHelper::closeAllPopups() && m_page->isVisible();
    }

    // The project's stored source and lists; shown with nothing handed over,
    // the page opens the selector, whose Select opens the default project.
    bool showProject(const QStringList& tracks, const QStringList& marks = {})
    {
        if (!writePeak(EditorProbes::kDat, 30000))
            return false;
        m_source = EditorProbes::kWav;
        m_lists[EditorProbes::kTracks] = tracks;
        m_lists[EditorProbes::kMarks] = marks;
        m_page->show();
        if (!PopupHelper::clickPopupButton(QStringLiteral("Select")))
            return false;
        return PopupHelper::closeAllPopups();
    }

    void clickView(DrawBarGraph* view) { QTest::mouseClick(view, Qt::LeftButton); }

    std::unique_ptr<FakeDevice> m_dev;
    std::unique_ptr<QSelvaneEditorPage> m_page;
    // The device's lists of the edit project, by element kind.
    std::map<std::string, QStringList> m_lists;
    // The source the device keeps for the project.
    std::string m_source;

private:
    void serveDevice()
    {
        using namespace EditorProbes;
        m_source.clear();
        m_dev->on("DO", "get_playback_fullpath").compute([this](const FakeDevice::Request& r) {
            const std::string uri = r.value("generic_uri");
            return Values{{"get_playback_fullpath", uri.empty() ? folder() : kDevicePath + uri}};
        });
        m_dev->on("DO", "wav_to_data").compute([](const FakeDevice::Request& r) {
            return Values{{"wav_to_data", "OK"},
                          {"project_wavmap", kDevicePath + r.value("record_user_fname") + ".dat"}};
        });
        m_dev->on("DO", "project_list").reply({{"project_list", "zel.prjt|"}});
        m_dev->on("DO", "project_get_source").compute([this](const FakeDevice::Request&) {
            if (m_source.empty())
                return Values{};
            return Values{{"generic_uri", m_source},
                          {"project_wavmap", m_source + ".dat"},
                          {"project_channel", "0"}};
        });
        m_dev->on("PARAM", "", kElementList).compute([this](const FakeDevice::Request& r) {
            std::vector<std::string> items;
            for (const QString& item : m_lists[r.value("project_element")])
                items.push_back(item.toStdString());
            std::string joined;
            joinList(items, joined);
            return Values{{kElementList, joined}};
        });
        m_dev->on("DO", "project_action_add").compute([this](const FakeDevice::Request& r) {
            const std::string kind = r.value("project_element");
            const qint64 start = text(r.value("project_value_start")).toLongLong();
            QStringList& list = m_lists[kind];
            if (kind == kTracks) {
                list << trackItem(r.value("record_source"), r.value("project_wavmap"), start,
                                  text(r.value("project_value_end")).toLongLong(),
                                  text(r.value("project_channel")).toInt());
            } else {
                list << markItem(start);
                std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
                    return a.section(QLatin1Char('|'), 3, 3).toLongLong() <
                           b.section(QLatin1Char('|'), 3, 3).toLongLong();
                });
            }
            return Values{};
        });
        m_dev->on("DO", "project_action_remove").compute([this](const FakeDevice::Request& r) {
            QStringList& list = m_lists[r.value("project_element")];
            const int index = text(r.value("record_index")).toInt();
            if (index < 1 || index > list.size())
                return Values{{"return", "ERROR"}, {"cause", "200-unknown error"}};
            list.removeAt(index - 1);
            return Values{};
        });
    }

    QTemporaryDir m_peaks;
    QString m_rigError;
};
