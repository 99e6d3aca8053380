#pragma once
// The repository connection "AR": opened from a URI, registered in CQrDatabaseManager,
// with the gateway of its dialect, the analysis-tables flag and the proposal addresses
// read at connect. The window's connect command, the command line and the tests all use it.
//
// URIs:  sqlite:PATH
//        postgresql://user[:password]@host[:port]/db[?libpq options]
//        oracle://user[:password]@tns
// A password missing from the URI is taken from TERMWISE_DB_PASSWORD.
#include "repository/SqlBaseGate.h"
#include "repository/SqlExecutor.h"

#include <QString>
#include <functional>
#include <memory>

inline const QString kRepositoryConnectionName = QStringLiteral("AR");

struct RepositoryUri
{
    int dbType = 0; // 13 SQLite, 11 PostgreSQL, 1 Oracle
    QString path;   // SQLite file
    QString host;
    int port = 0;
    QString database; // PostgreSQL database, Oracle TNS name or connect string
    QString user;
    QString password;
    QString options; // PostgreSQL connect options ("sslmode=require;...")

    // The URI with the password left out, for messages and the status pane.
    QString Display() const;
};

// False with a message for a URI this program cannot use.
bool ParseRepositoryUri(const QString& uri, RepositoryUri& out, QString& error);

// The gateway class for a DBMS type code: Oracle for 1 and 10, PostgreSQL for 11, SQLite for 13,
// none for any other code or a null executor.
std::unique_ptr<CSqlBaseGate> CreateRepositoryGate(ISqlExecutor* database);

// Opens the database of the URI as the Qt connection qtConnection (replacing one of that name),
// without registering it anywhere: "AR" and the connection dialog's test both use it. False with
// the driver's text, or the package that provides a missing driver, in error.
bool OpenRepositoryDatabase(const RepositoryUri& uri, const QString& qtConnection, bool createIfMissing,
                            QString* error);

class CRepositoryConnection
{
public:
    static CRepositoryConnection& Instance();

    // Opens the database of the URI as "AR", replacing an earlier "AR". With createIfMissing
    // a missing SQLite file is created (repo init); otherwise it is an error. Does not run
    // OnRepositoryConnected.
    bool Open(const QString& uri, QString* error = nullptr, bool createIfMissing = false);
    bool Open(const RepositoryUri& uri, QString* error = nullptr, bool createIfMissing = false);

    // "AR" registered, open and not known to be lost.
    bool IsConnected() const;
    // "AR" registered (open or not).
    bool Exists() const;
    int DbType() const;
    // Statement layer of "AR"; null when none is registered.
    ISqlExecutor* Database();

    // A statement that failed because the server went away marks the connection lost: "AR"
    // stays registered with its settings, so it can be opened again as it was, but it counts
    // as not connected and OpenGate() is null until Reconnect() succeeds.
    bool IsLost() const { return m_lost; }
    QString LostReason() const { return m_lostReason; }
    void MarkLost(const QString& reason);
    // Connected and answering the dialect's cheapest statement now; a server that went away
    // since the last statement is found here and marks the connection lost.
    bool CheckAlive();
    // Without a statement: false, marking the connection lost, when "AR" is registered but the
    // driver no longer counts it open (a statement outside the gateway met the end of the
    // session).
    bool IsStillOpen();
    // Opens the lost (or open) "AR" again with the same settings; the gateway object stays,
    // so whoever holds it goes on. Re-reads the analysis-tables flag and the proposal
    // addresses. False with a message (Korean line, then the driver's text) in error.
    bool Reconnect(QString* error = nullptr);
    // What the window runs when the connection is found lost (once per loss), and after a
    // reconnect or a disconnect (connected or not). On the thread that ran the statement.
    static void SetLostListener(std::function<void(const QString& reason)> listener);
    // Why the repository cannot be used now: empty when connected, else a Korean sentence
    // (not connected, or lost with the driver's text).
    QString UnavailableReason() const;
    // Which repository "AR" is (its address without the password), kept while it is lost and
    // empty without one: what results read from it are tagged with.
    QString Identity() const { return m_identity; }
    // The last standard area the user chose on this repository, empty when none; kept in the
    // program's settings per repository (its address without the password).
    QString RememberedAreaId() const;
    void RememberArea(const QString& areaId);

    // Gateway set-up after a successful Open: the gateway of the dialect, the one-time
    // dictionary start, the analysis-tables flag and the three proposal addresses (with the
    // settings flags word_request/domain_request/term_request).
    void OnRepositoryConnected();
    // Clears the flag, deletes the gateway and the connection. Harmless when not connected.
    void OnRepositoryDisconnected();

    // The gateway holder. Gate() may be null; OpenGate() is null unless the gateway exists and
    // its connection is open, which every caller checks before using it.
    CSqlBaseGate* Gate() const { return m_gate.get(); }
    CSqlBaseGate* OpenGate() const;

    bool AnalysisTablesExist() const { return m_analysisTables; }
    QString WordProposalUrl() const { return m_wordProposalUrl; }
    QString DomainProposalUrl() const { return m_domainProposalUrl; }
    QString TermProposalUrl() const { return m_termProposalUrl; }
    // For the status pane: alias (database or file), database user.
    QString DbAliasName() const { return m_alias; }
    QString DbUserName() const { return m_user; }

    // Runs at every connect, before the analysis-tables flag is set: the window installs its
    // engine start, which runs only once. Without one, "DIC" is opened at the first connect.
    static void SetDictionaryInitializer(std::function<void()> initializer);

private:
    CRepositoryConnection() = default;
    void ReadRepositoryState();
    void WatchForLoss();

    std::unique_ptr<CQtSqlExecutor> m_database;
    std::unique_ptr<CSqlBaseGate> m_gate;
    int m_dbType = 0;
    bool m_analysisTables = false;
    bool m_dictionaryInitialized = false;
    QString m_wordProposalUrl;
    QString m_domainProposalUrl;
    QString m_termProposalUrl;
    QString m_alias;
    QString m_user;
    QString m_identity; // the URI without its password: the key of the remembered area
    bool m_lost = false;
    QString m_lostReason;
};

namespace GlobalFunc {
// True when "AR" is a server repository (Oracle or PostgreSQL) holding the three shared
// analysis tables; an SQLite repository never qualifies.
bool IsExistArAnanlyzeTables();
} // namespace GlobalFunc
