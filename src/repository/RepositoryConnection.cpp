#include "repository/RepositoryConnection.h"

#include "components/QrDatabaseManager.h"
#include "components/QrDatatype.h"
#include "components/Redact.h"
#include "repository/RepositoryTexts.h"
#include "repository/SqlOracleGate.h"
#include "repository/SqlPostgresqlGate.h"
#include "repository/SqlSqliteGate.h"
#include "settings/AnalyzeSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kQtConnection = QStringLiteral("termwise:repository:AR");

std::function<void()>& DictionaryInitializer()
{
    static std::function<void()> initializer;
    return initializer;
}

std::function<void(const QString&)>& LostListener()
{
    static std::function<void(const QString&)> listener;
    return listener;
}

void NotifyListener(const QString& reason)
{
    // a copy: the listener may replace itself
    if (const auto listener = LostListener())
        listener(reason);
}

const QString kAreaKey = QStringLiteral("RememberedArea/");

int DbTypeOfDriver(const QString& driver)
{
    if (driver == QLatin1String("QSQLITE"))
        return GlobalEnum::DBMS_SQLITE;
    if (driver == QLatin1String("QPSQL"))
        return GlobalEnum::DBMS_POSTGRESQL;
    if (driver == QLatin1String("QOCI") || driver == QLatin1String("QODBC"))
        return GlobalEnum::DBMS_ORACLE;
    return 0;
}

bool ParseSqlite(const QString& rest, RepositoryUri& out, QString& error)
{
    QString path = rest;
    // sqlite:///abs/path and sqlite://relative are accepted beside sqlite:PATH.
    if (path.startsWith(QLatin1String("//")))
        path = path.mid(2);
    if (path.isEmpty()) {
        error = QStringLiteral("저장소 주소 sqlite:PATH에 파일 경로가 없습니다");
        return false;
    }
    out.dbType = GlobalEnum::DBMS_SQLITE;
    out.path = path;
    out.database = path;
    return true;
}

bool ParsePostgresql(const QString& uri, RepositoryUri& out, QString& error)
{
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        error = QStringLiteral("저장소 주소 %1의 형식이 postgresql://user[:password]@host[:port]/db 가 아닙니다")
                    .arg(RedactUri(uri));
        return false;
    }
    QString database = url.path(QUrl::FullyDecoded);
    if (database.startsWith(u'/'))
        database = database.mid(1);
    if (database.isEmpty() || database.contains(u'/')) {
        error = QStringLiteral("저장소 주소 %1에 데이터베이스 이름이 없습니다 (postgresql://user@host/db)")
                    .arg(RedactUri(uri));
        return false;
    }
    if (url.userName().isEmpty()) {
        error = QStringLiteral("저장소 주소 %1에 사용자가 없습니다 (postgresql://user@host/db)").arg(RedactUri(uri));
        return false;
    }
    out.dbType = GlobalEnum::DBMS_POSTGRESQL;
    out.host = url.host();
    out.port = url.port(5432);
    out.database = database;
    out.user = url.userName(QUrl::FullyDecoded);
    out.password = url.password(QUrl::FullyDecoded);
    QStringList options;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // The driver quotes the password; an option goes into libpq's text as it is, where a
        // blank would split it and libpq would echo the pieces.
        if (key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0) {
            if (out.password.isEmpty())
                out.password = value;
            continue;
        }
        QString quoted = value;
        quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        options << key + u'=' +
                       (value.isEmpty() || value.contains(u' ') || value.contains(u'\'') || value.contains(u'\\') ||
                                value.contains(u';')
                            ? u'\'' + quoted + u'\''
                            : value);
    }
    out.options = options.join(u';');
    return true;
}

bool ParseOracle(const QString& rest, RepositoryUri& out, QString& error)
{
    // The TNS part may itself hold '@', ':' and '/' (an easy-connect string): split at the first '@'.
    const qsizetype at = rest.indexOf(u'@');
    if (at <= 0 || at == rest.size() - 1) {
        error = QStringLiteral("저장소 주소 %1의 형식이 oracle://user@tns 가 아닙니다")
                    .arg(RedactUri(QStringLiteral("oracle://") + rest));
        return false;
    }
    const QString credentials = rest.left(at);
    const qsizetype colon = credentials.indexOf(u':');
    out.dbType = GlobalEnum::DBMS_ORACLE;
    out.user = QUrl::fromPercentEncoding(credentials.left(colon < 0 ? credentials.size() : colon).toUtf8());
    if (colon >= 0)
        out.password = QUrl::fromPercentEncoding(credentials.mid(colon + 1).toUtf8());
    out.database = rest.mid(at + 1);
    return true;
}

} // namespace

QString RepositoryUri::Display() const
{
    switch (dbType) {
    case GlobalEnum::DBMS_SQLITE:
        return QStringLiteral("sqlite:") + path;
    case GlobalEnum::DBMS_POSTGRESQL:
        return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
    case GlobalEnum::DBMS_ORACLE:
        return QStringLiteral("oracle://%1@%2").arg(user, database);
    default:
        return {};
    }
}

bool ParseRepositoryUri(const QString& uri, RepositoryUri& out, QString& error)
{
    out = RepositoryUri();
    const QString text = uri.trimmed();
    bool ok = false;
    if (text.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
        ok = ParseSqlite(text.mid(7), out, error);
    else if (text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
             text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        ok = ParsePostgresql(text, out, error);
    else if (text.startsWith(QLatin1String("oracle://"), Qt::CaseInsensitive))
        ok = ParseOracle(text.mid(9), out, error);
    else
        error = QStringLiteral("알 수 없는 저장소 주소입니다: %1 (sqlite:PATH, postgresql://user@host/db, "
                               "oracle://user@tns 중 하나로 쓰세요)")
                    .arg(RedactUri(uri));
    if (ok && out.password.isEmpty() && out.dbType != GlobalEnum::DBMS_SQLITE)
        out.password = qEnvironmentVariable("TERMWISE_DB_PASSWORD");
    RememberSecretsIn(uri);
    RememberSecret(out.password);
    return ok;
}

std::unique_ptr<CSqlBaseGate> CreateRepositoryGate(ISqlExecutor* database)
{
    if (!database)
        return nullptr;
    switch (database->GetDBType()) {
    case GlobalEnum::DBMS_ORACLE:
    case GlobalEnum::DBMS_ORACLE_OLD:
        return std::make_unique<CSqlOracleGate>(database);
    case GlobalEnum::DBMS_POSTGRESQL:
        return std::make_unique<CSqlPostgresqlGate>(database);
    case GlobalEnum::DBMS_SQLITE:
        return std::make_unique<CSqlSqliteGate>(database);
    default:
        return nullptr;
    }
}

CRepositoryConnection& CRepositoryConnection::Instance()
{
    static CRepositoryConnection instance;
    return instance;
}

void CRepositoryConnection::SetDictionaryInitializer(std::function<void()> initializer)
{
    DictionaryInitializer() = std::move(initializer);
}

bool CRepositoryConnection::Open(const QString& uri, QString* error, bool createIfMissing)
{
    RepositoryUri parsed;
    QString message;
    if (!ParseRepositoryUri(uri, parsed, message)) {
        if (error)
            *error = message;
        return false;
    }
    return Open(parsed, error, createIfMissing);
}

bool OpenRepositoryDatabase(const RepositoryUri& uri, const QString& qtConnection, bool createIfMissing, QString* error)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    QString driver;
    switch (uri.dbType) {
    case GlobalEnum::DBMS_SQLITE:
        driver = QStringLiteral("QSQLITE");
        if (!createIfMissing && !QFileInfo::exists(uri.path))
            return fail(RepositoryText::FileMissing.arg(uri.path));
        break;
    case GlobalEnum::DBMS_POSTGRESQL:
        driver = QStringLiteral("QPSQL");
        break;
    case GlobalEnum::DBMS_MYSQL: // a model's database (the connection dialog's test), never the repository
    case GlobalEnum::DBMS_MARIADB:
        driver = QStringLiteral("QMYSQL");
        break;
    case GlobalEnum::DBMS_ORACLE:
    case GlobalEnum::DBMS_ORACLE_OLD:
        if (QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")))
            driver = QStringLiteral("QOCI");
        else if (QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            driver = QStringLiteral("QODBC");
        else
            return fail(QStringLiteral("Oracle 드라이버가 없습니다: Qt SQL 드라이버 QOCI 또는 QODBC를 설치하세요 "
                                       "(Debian 패키지 libqt6sql6-odbc와 Oracle ODBC 드라이버)"));
        break;
    default:
        return fail(QStringLiteral("지원하지 않는 저장소 종류입니다: %1").arg(uri.dbType));
    }
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        const QString package = driver == QLatin1String("QPSQL")    ? QStringLiteral("libqt6sql6-psql")
                                : driver == QLatin1String("QMYSQL") ? QStringLiteral("libqt6sql6-mysql")
                                                                    : QStringLiteral("libqt6sql6-sqlite");
        return fail(
            QStringLiteral("%1 드라이버가 없습니다: Qt SQL 드라이버 플러그인 %1을(를) 설치하세요 (Debian 패키지 %2)")
                .arg(driver, package));
    }

    RememberSecret(uri.password);
    if (QSqlDatabase::contains(qtConnection))
        QSqlDatabase::removeDatabase(qtConnection);
    QString openError;
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, qtConnection);
        if (driver == QLatin1String("QSQLITE")) {
            db.setDatabaseName(uri.path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        } else if (driver == QLatin1String("QPSQL") || driver == QLatin1String("QMYSQL")) {
            db.setHostName(uri.host);
            db.setPort(uri.port);
            db.setDatabaseName(uri.database);
            db.setUserName(uri.user);
            db.setPassword(uri.password);
            if (driver == QLatin1String("QPSQL"))
                db.setConnectOptions(uri.options.isEmpty() ? QStringLiteral("connect_timeout=10") : uri.options);
            else
                db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
        } else {
            db.setDatabaseName(uri.database);
            db.setUserName(uri.user);
            db.setPassword(uri.password);
        }
        opened = db.open();
        if (!opened)
            openError = db.lastError().text().trimmed();
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(qtConnection);
        return fail(RepositoryText::OpenFailed.arg(uri.Display()) + u'\n' + openError);
    }
    return true;
}

bool CRepositoryConnection::Open(const RepositoryUri& uri, QString* error, bool createIfMissing)
{
    OnRepositoryDisconnected();
    if (uri.dbType == GlobalEnum::DBMS_MYSQL || uri.dbType == GlobalEnum::DBMS_MARIADB) {
        if (error)
            *error = QStringLiteral("MySQL/MariaDB는 저장소로 쓸 수 없습니다 (모델은 \"DB에서 열기\"로 읽습니다)");
        return false;
    }
    if (!OpenRepositoryDatabase(uri, kQtConnection, createIfMissing, error))
        return false;
    CQrDatabaseManager::GetInstance().AddDatabase(kRepositoryConnectionName,
                                                  QSqlDatabase::database(kQtConnection, false));
    m_dbType = uri.dbType;
    m_database = std::make_unique<CQtSqlExecutor>(kQtConnection, m_dbType);
    WatchForLoss();
    m_alias = uri.dbType == GlobalEnum::DBMS_SQLITE ? QFileInfo(uri.path).fileName() : uri.database;
    m_user = uri.user;
    // the options name the schema: two schemas of one server are two repositories
    m_identity = uri.options.isEmpty() ? uri.Display() : uri.Display() + u'?' + uri.options;
    return true;
}

void CRepositoryConnection::WatchForLoss()
{
    if (m_database)
        m_database->SetLostHandler([this](const QString& error) { MarkLost(error); });
}

void CRepositoryConnection::SetLostListener(std::function<void(const QString& reason)> listener)
{
    LostListener() = std::move(listener);
}

void CRepositoryConnection::MarkLost(const QString& reason)
{
    if (m_lost || !Exists())
        return;
    m_lost = true;
    m_lostReason = reason.trimmed();
    NotifyListener(m_lostReason);
}

bool CRepositoryConnection::IsStillOpen()
{
    if (!Exists() || m_lost)
        return false;
    if (CQrDatabaseManager::GetInstance().IsOpen(kRepositoryConnectionName))
        return true;
    MarkLost(RepositoryText::ServerNoAnswer);
    return false;
}

bool CRepositoryConnection::CheckAlive()
{
    if (!IsStillOpen())
        return false;
    if (!m_gate)
        return true;
    const bool answered = m_gate->IsReachable();
    if (!answered && !m_lost)
        MarkLost(RepositoryText::ServerNoAnswer);
    return answered && !m_lost;
}

bool CRepositoryConnection::Reconnect(QString* error)
{
    CQrDatabaseManager& manager = CQrDatabaseManager::GetInstance();
    if (!manager.Has(kRepositoryConnectionName)) {
        if (error)
            *error = RepositoryText::NotConnected;
        return false;
    }
    QSqlDatabase db = manager.Database(kRepositoryConnectionName);
    // SQLite would make an empty file where the repository went
    if (db.driverName() == QLatin1String("QSQLITE") && !QFileInfo::exists(db.databaseName())) {
        if (error)
            *error = RepositoryText::ReconnectFailed + u'\n' + RepositoryText::FileMissing.arg(db.databaseName());
        return false;
    }
    // the kept statements belong to the session that is gone: dropped before it is closed
    if (ISqlExecutor* database = Database(); database && database == m_database.get())
        m_database->ResetSession();
    db.close();
    if (!db.open()) {
        QString text = db.lastError().text().trimmed();
        if (text.isEmpty())
            text = RepositoryText::ServerNoAnswer;
        if (error)
            *error = RepositoryText::ReconnectFailed + u'\n' + text;
        return false;
    }
    if (ISqlExecutor* database = Database(); database && database == m_database.get())
        m_database->ResetSession();
    m_lost = false;
    m_lostReason.clear();
    if (!m_gate)
        m_gate = CreateRepositoryGate(Database());
    ReadRepositoryState();
    NotifyListener(QString());
    return true;
}

QString CRepositoryConnection::UnavailableReason() const
{
    if (m_lost)
        return m_lostReason.isEmpty() ? RepositoryText::ConnectionLost
                                      : RepositoryText::ConnectionLost + u'\n' + m_lostReason;
    if (!IsConnected())
        return RepositoryText::NotConnected;
    return {};
}

QString CRepositoryConnection::RememberedAreaId() const
{
    if (m_identity.isEmpty())
        return {};
    return QSettings(QStringLiteral("Quarro"), QStringLiteral("LEXVAULT5"))
        .value(kAreaKey + QString::fromLatin1(QUrl::toPercentEncoding(m_identity)))
        .toString();
}

void CRepositoryConnection::RememberArea(const QString& areaId)
{
    if (m_identity.isEmpty() || areaId.isEmpty())
        return;
    QSettings(QStringLiteral("Quarro"), QStringLiteral("LEXVAULT5"))
        .setValue(kAreaKey + QString::fromLatin1(QUrl::toPercentEncoding(m_identity)), areaId);
}

bool CRepositoryConnection::Exists() const
{
    return CQrDatabaseManager::GetInstance().Has(kRepositoryConnectionName);
}

bool CRepositoryConnection::IsConnected() const
{
    return !m_lost && CQrDatabaseManager::GetInstance().IsOpen(kRepositoryConnectionName);
}

int CRepositoryConnection::DbType() const
{
    if (!Exists())
        return 0;
    if (m_dbType)
        return m_dbType;
    return DbTypeOfDriver(CQrDatabaseManager::GetInstance().Database(kRepositoryConnectionName).driverName());
}

ISqlExecutor* CRepositoryConnection::Database()
{
    CQrDatabaseManager& manager = CQrDatabaseManager::GetInstance();
    // The gateway points at the statement layer: it goes whenever that layer is replaced.
    if (!manager.Has(kRepositoryConnectionName)) {
        m_gate.reset();
        m_database.reset();
        return nullptr;
    }
    const QString qtName = manager.Database(kRepositoryConnectionName).connectionName();
    // "AR" registered by someone else (a connection dialog): follow it.
    if (!m_database || m_database->ConnectionName() != qtName) {
        m_gate.reset();
        if (qtName != kQtConnection || !m_dbType)
            m_dbType = DbTypeOfDriver(manager.Database(kRepositoryConnectionName).driverName());
        m_database = std::make_unique<CQtSqlExecutor>(qtName, m_dbType);
        WatchForLoss();
        if (m_identity.isEmpty())
            m_identity = QStringLiteral("%1:%2").arg(manager.Database(kRepositoryConnectionName).driverName(),
                                                     manager.Database(kRepositoryConnectionName).databaseName());
    }
    return m_database.get();
}

CSqlBaseGate* CRepositoryConnection::OpenGate() const
{
    if (m_lost || !m_gate || !m_gate->IsOpen())
        return nullptr;
    return m_gate.get();
}

void CRepositoryConnection::OnRepositoryConnected()
{
    m_lost = false;
    m_lostReason.clear();
    m_gate = CreateRepositoryGate(Database());

    if (DictionaryInitializer()) {
        DictionaryInitializer()(); // the window's engine start keeps its own once-only flag
    } else if (!m_dictionaryInitialized) {
        m_dictionaryInitialized = true;
        if (!CQrDatabaseManager::GetInstance().Has(QStringLiteral("DIC")))
            InitializeDictionaryDatabase();
    }
    ReadRepositoryState();
    NotifyListener(QString());
}

void CRepositoryConnection::ReadRepositoryState()
{
    m_analysisTables = GlobalFunc::IsExistArAnanlyzeTables();

    CAnalyzeSettings& settings = CAnalyzeSettings::Instance();
    struct Proposal
    {
        const QString& optionId;
        QString& url;
        int& flag;
    };
    const Proposal proposals[] = {
        {RepositoryText::OptionWordProposalUrl, m_wordProposalUrl, settings.word_request},
        {RepositoryText::OptionDomainProposalUrl, m_domainProposalUrl, settings.domain_request},
        {RepositoryText::OptionTermProposalUrl, m_termProposalUrl, settings.term_request},
    };
    for (const Proposal& p : proposals) {
        p.url.clear();
        if (CSqlBaseGate* gate = OpenGate())
            gate->SelectOptionUrls(p.optionId, p.url);
        p.flag = p.url.isEmpty() ? 0 : 1;
    }
}

void CRepositoryConnection::OnRepositoryDisconnected()
{
    const bool wasThere = m_gate || m_database || m_lost;
    m_analysisTables = false;
    m_gate.reset();
    m_database.reset();
    CQrDatabaseManager::GetInstance().Remove(kRepositoryConnectionName);
    if (QSqlDatabase::contains(kQtConnection))
        QSqlDatabase::removeDatabase(kQtConnection);
    m_dbType = 0;
    m_alias.clear();
    m_user.clear();
    m_identity.clear();
    m_lost = false;
    m_lostReason.clear();
    if (wasThere)
        NotifyListener(QString());
}

bool GlobalFunc::IsExistArAnanlyzeTables()
{
    CRepositoryConnection& connection = CRepositoryConnection::Instance();
    ISqlExecutor* database = connection.IsLost() ? nullptr : connection.Database();
    if (!database)
        return false;
    const int type = database->GetDBType();
    if (type != GlobalEnum::DBMS_ORACLE && type != GlobalEnum::DBMS_ORACLE_OLD && type != GlobalEnum::DBMS_POSTGRESQL)
        return false;
    return database->IsExistTable(QStringLiteral("STD_ANLY_WORD")) &&
           database->IsExistTable(QStringLiteral("STD_ANLY_DOMAIN")) &&
           database->IsExistTable(QStringLiteral("STD_ANLY_EXCEPT"));
}
