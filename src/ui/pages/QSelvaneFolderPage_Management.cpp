// The folder page's management: the project and disk managers behind the two
// tools buttons with their popups and drive actions; the take actions under
// the take list (delete, export, FTP send) and the project export; the
// hand-over of a take to the editor with its poll and message popup; and the
// home button.
//
// Every slot here is connected, and none acts yet: these flows arrive
// together, with the popups they open. Until then the buttons do nothing.
#include "QSelvaneFolderPage.h"

// ---- Project and disk managers ------------------------------------------------------

void QSelvaneFolderPage::slot_onClicked_btn_edit_project() {}

void QSelvaneFolderPage::slot_popupClosed_ManageProject() {}

void QSelvaneFolderPage::slot_popupClosed_DeleteProject() {}

void QSelvaneFolderPage::slot_popupClosed_CreateProject() {}

void QSelvaneFolderPage::slot_onClicked_btn_edit_drive() {}

void QSelvaneFolderPage::slot_popupClosed_ManageDrive() {}

void QSelvaneFolderPage::slot_popupClosed_ManageDriveConfirm() {}

// Nothing connects it, and it does nothing.
void QSelvaneFolderPage::slot_popupClosed_ManageDriveProgress(QString, int) {}

// ---- Take actions and exports ---------------------------------------------------------

void QSelvaneFolderPage::slot_onClicked_btn_Trash() {}

void QSelvaneFolderPage::slot_popupClosed_DeleteSoundFile() {}

void QSelvaneFolderPage::slot_onClicked_btn_share() {}

void QSelvaneFolderPage::slot_popupClosed_ExportSoundFile() {}

void QSelvaneFolderPage::slot_popupClosed_ExportProject() {}

// Metadata are not edited from this page: the button does nothing.
void QSelvaneFolderPage::slot_onClicked_btn_editMeta() {}

// ---- Editor hand-over, message popup, home ----------------------------------------------

void QSelvaneFolderPage::slot_onClicked_btn_editWav() {}

void QSelvaneFolderPage::timeoutEvent() {}

void QSelvaneFolderPage::messagePopupClosed() {}

void QSelvaneFolderPage::homeButtonClicked() {}
