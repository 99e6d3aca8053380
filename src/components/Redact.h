#pragma once
// The one way a connection string is shown: without its password. Messages, the output pane,
// logs, the window caption, the status pane and (through the command line's filtered standard
// streams) everything a command prints pass through it, drivers' own texts included.
//
// Two nets, as a message may hold a connection string in any form or only a piece of one:
// patterns (a URI's user:password@, with or without "//", and any password=... item, quoted or
// not), and the passwords this process has been given (remembered when a connection string or
// TERMWISE_DB_PASSWORD is read), hidden wherever they appear.
#include <QByteArray>
#include <QString>

// The text with every password in it left out: "scheme://user:secret@host/db" becomes
// "scheme://user@host/db", a "password=..." item is dropped and a remembered password is shown
// as "***". Text without any comes back unchanged.
QString RedactUri(const QString& text);
// The same over bytes written to a stream: UTF-8, or any other bytes taken one for one.
QByteArray RedactBytes(const QByteArray& bytes);

// Remembers the passwords a connection string holds (the whole string is one connection: a
// password may hold blanks, '@' or ':'), so that they are hidden in every later text.
void RememberSecretsIn(const QString& connection);
// Remembers one password; very short ones are left to the patterns, as hiding every "ab" of a
// text would garble it.
void RememberSecret(const QString& secret);
