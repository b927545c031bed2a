// The record session's two messages: the recorder's limits of files in a
// project and of projects on a drive.
#include "TRecordSession.h"

const char* const TRecordSession::FilesLimitText =
    "Limit of 100 recorded files in the project is reached. Delete some of them to be able to "
    "create new ones.";
const char* const TRecordSession::ProjectsLimitText =
    "Limit of 50 recorded projects is reached. Delete some of them to be able to create new ones.";

void TRecordSession::showLimitMessage(const char* text)
{
    Q_UNUSED(text);
}
