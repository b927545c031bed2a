#pragma once

// FolderPageRig: the folder page's tests on the record session's rig. The
// device's database holds a stopped recorder on the internal drive's project
// "Morning Show" with room to spare; showPage() builds the page in a
// 1280 x 720 window, as the device window holds it, and shows it (which runs
// its refresh):
//
//   class tst_Foo : public QObject, protected FolderPageRig { ... };
//   void tst_Foo::init() { QVERIFY2(startFolderRig(), qPrintable(rigError())); }
//   void tst_Foo::cleanup()
//   {
//       const bool closed = closePage();
//       QVERIFY(stopRig());
//       QVERIFY(closed);
//   }

#include "Conversions.h"
#include "QSelvaneFolderPage.h"
#include "RecordSessionRig.h"

#include <QStringList>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace FolderPageProbes {

// Items as the device joins a list's text.
inline std::string joinedList(const QStringList& items)
{
    std::vector<std::string> all;
    for (const QString& item : items)
        all.push_back(item.toStdString());
    std::string text;
    joinList(all, text);
    return text;
}

} // namespace FolderPageProbes

class FolderPageRig : protected RecordSessionRig
{
protected:
    bool startFolderRig()
    {
        if (!startRig())
            return false;
        setDatabase({"media_dest=internal", "project=Morning Show", "filename=Record",
                     "autorecord=off", "media_src=stream1", "format=wav", "is_ftp=off",
                     "is_editor_mode=off"});
        m_dev->setParam("audio", "", "recorder_state", "stopped");
        m_dev->on("DO", "get_freespace_record").reply({{"get_freespace_record", "5000"}});
        m_dev->on("DO", "get_freespace_p_record").reply({{"get_freespace_p_record", "40"}});
        return true;
    }

    void showPage()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1280, 720);
        m_page = new QSelvaneFolderPage(m_window.get());
        m_page->resize(m_window->size());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Closes the popups, then the page with its window; false when a popup
    // was still open.
    bool closePage()
    {
        const bool closed = PopupHelper::closeAllPopups();
        m_window.reset();
        m_page = nullptr;
        return closed;
    }

    std::unique_ptr<QWidget> m_window;
    QSelvaneFolderPage* m_page = nullptr;
};
