#pragma once
// The one way a repository or model URI is shown: without its password. Messages, the output
// pane, logs, the window caption and the status pane all pass URIs (and texts that may hold
// them, such as a driver's error) through it.
#include <QString>

// The text with every URI in it shown without a password: "scheme://user:secret@host/db"
// becomes "scheme://user@host/db" and a "password=..." option is left out. Text without a
// URI comes back unchanged.
QString RedactUri(const QString& text);
