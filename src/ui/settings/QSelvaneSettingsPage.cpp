#include "QSelvaneSettingsPage.h"

#include "CCom.h"
#include "QSelvane.h"
#include "QSelvaneMenuEntries.h"
#include "QSelvaneMenuEntry.h"

#include <QShowEvent>

QSelvaneSettingsPage::QSelvaneSettingsPage(QWidget* parent) : QSelvaneMenuWidget(parent)
{
    connect(zel::CCom::instance(), &zel::CCom::stateChanged, this,
            &QSelvaneSettingsPage::forgetPasswords);
}

QSelvaneSettingsPage::~QSelvaneSettingsPage() = default;

void QSelvaneSettingsPage::showEvent(QShowEvent* event)
{
    updateTopMenuAccess();
    QSelvaneMenuWidget::showEvent(event);
}

void QSelvaneSettingsPage::updateTopMenuAccess()
{
    QSelvaneMenuEntry* audio = entries->findEntry(EntryAudio);
    if (!audio)
        return;
    audio->setState(QSelvane::accessLevel == QSelvane::OperatorLevel ? QSelvaneMenuEntry::Disabled
                                                                     : QSelvaneMenuEntry::Normal);
}

bool QSelvaneSettingsPage::selectEntryById(int entryId, int target)
{
    updateTopMenuAccess();
    return QSelvaneMenuWidget::selectEntryById(entryId, target);
}

bool QSelvaneSettingsPage::openPath(QList<int> path)
{
    updateTopMenuAccess();
    return QSelvaneMenuWidget::openPath(path);
}

bool QSelvaneSettingsPage::selectEntry(QSelvaneMenuEntry* entry)
{
    if (!QSelvaneMenuWidget::selectEntry(entry))
        return false;
    if (entry->id >= EntryNetwork && entry->id <= EntryStatus)
        lastTopEntry = entry->id;
    return true;
}

void QSelvaneSettingsPage::processInfoMessage(const RpcParams& info)
{
    Q_UNUSED(info);
}

void QSelvaneSettingsPage::processEventMessage(const RpcParams& event)
{
    Q_UNUSED(event);
}

void QSelvaneSettingsPage::audioCallStatusChanged(TComAudioConnection* connection)
{
    Q_UNUSED(connection);
}

void QSelvaneSettingsPage::audioCallStatisticChanged(TComAudioConnection* connection)
{
    Q_UNUSED(connection);
}

void QSelvaneSettingsPage::activityStarted() {}

void QSelvaneSettingsPage::activityEnded() {}

void QSelvaneSettingsPage::audioConnectionStateChanged(TComAudioConnection* connection)
{
    Q_UNUSED(connection);
}
