// The "AR" connection: URIs, drivers, the gateway holder, the set-up at connect, repo init
// and the demo standard.
#include "RepoTestDb.h"
#include "support/TestSupport.h"

#include "components/QrDatabaseManager.h"
#include "components/QrDatatype.h"
#include "registration/StandardRegistration.h"
#include "repository/RepositoryConnection.h"
#include "repository/RepositoryInit.h"
#include "repository/SqlPostgresqlGate.h"
#include "repository/SqlSqliteGate.h"
#include "settings/AnalyzeSettings.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <gtest/gtest.h>
#include <map>

namespace {

TEST(RepositoryUriTest, ParsesEachDialectAndRejectsTheRest)
{
    qputenv("TERMWISE_DB_PASSWORD", "from-env");
    struct Case
    {
        const char* uri;
        int type; // 0: rejected
        const char* user = "";
        const char* password = "";
        const char* host = "";
        int port = 0;
        const char* database = "";
        const char* options = "";
    };
    const Case cases[] = {
        {"sqlite:/tmp/x.db", 13, "", "", "", 0, "/tmp/x.db", ""},
        {"sqlite:///tmp/x.db", 13, "", "", "", 0, "/tmp/x.db", ""},
        {"sqlite:data/저장소.db", 13, "", "", "", 0, "data/저장소.db", ""},
        {"sqlite:", 0},
        {"postgresql://meta:p%40ss@db.local:6543/repo", 11, "meta", "p@ss", "db.local", 6543, "repo", ""},
        {"postgresql://meta@db.local/repo", 11, "meta", "from-env", "db.local", 5432, "repo", ""},
        {"postgresql://meta@db.local/repo?sslmode=require&connect_timeout=3", 11, "meta", "from-env", "db.local", 5432,
         "repo", "sslmode=require;connect_timeout=3"},
        {"postgresql://db.local/repo", 0},
        {"postgresql://meta@db.local", 0},
        {"postgresql://meta@/repo", 0},
        {"oracle://scott@ORCL", 1, "scott", "from-env", "", 0, "ORCL", ""},
        {"oracle://scott:tiger@//dbhost:1521/ORCLPDB", 1, "scott", "tiger", "", 0, "//dbhost:1521/ORCLPDB", ""},
        {"oracle://ORCL", 0},
        {"oracle://scott@", 0},
        {"mysql://root@localhost/db", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        RepositoryUri uri;
        QString error;
        const bool ok = ParseRepositoryUri(QString::fromUtf8(c.uri), uri, error);
        ASSERT_EQ(ok, c.type != 0) << error.toStdString();
        if (!ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(uri.dbType, c.type);
        EXPECT_EQ(uri.user, QString::fromUtf8(c.user));
        EXPECT_EQ(uri.password, QString::fromUtf8(c.password));
        EXPECT_EQ(uri.host, QString::fromUtf8(c.host));
        EXPECT_EQ(uri.port, c.port);
        EXPECT_EQ(uri.database, QString::fromUtf8(c.database));
        EXPECT_EQ(uri.options, QString::fromUtf8(c.options));
        if (!uri.password.isEmpty()) {
            EXPECT_FALSE(uri.Display().contains(uri.password)) << "no password in messages";
        }
    }
    qunsetenv("TERMWISE_DB_PASSWORD");
}

TEST(RepositoryConnectionTest, FailuresLeaveNothingConnected)
{
    TempDataDir data;
    CRepositoryConnection& connection = CRepositoryConnection::Instance();
    QString error;
    EXPECT_FALSE(connection.Open(QStringLiteral("sqlite:") + data.file(QStringLiteral("missing.db")), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("저장소 파일이 없습니다"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("missing.db")))) << "a connect creates no file";

    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")) &&
        !QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
        error.clear();
        EXPECT_FALSE(connection.Open(QStringLiteral("oracle://scott:tiger@ORCL"), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("드라이버가 없습니다"))) << error.toStdString();
    }
    error.clear();
    EXPECT_FALSE(connection.Open(QStringLiteral("postgresql://nobody@127.0.0.1:1/none"), &error));
    // a Korean line saying what failed, then the driver's own text
    EXPECT_TRUE(error.startsWith(QStringLiteral("저장소 postgresql://nobody@127.0.0.1:1/none을(를) 열지 못했습니다\n")))
        << error.toStdString();
    EXPECT_GT(error.section(u'\n', 1).size(), 0);
    EXPECT_FALSE(error.contains(QStringLiteral("tiger")));

    EXPECT_FALSE(connection.Exists());
    EXPECT_EQ(connection.OpenGate(), nullptr);
    EXPECT_FALSE(GlobalFunc::IsExistArAnanlyzeTables());
    connection.OnRepositoryDisconnected(); // harmless when nothing is connected
    EXPECT_FALSE(connection.Exists());
}

class ConnectedRepository : public ::testing::TestWithParam<TestDialect>
{
protected:
    void SetUp() override { OPEN_TEST_REPOSITORY(repo, GetParam()); }
    void TearDown() override { CRepositoryConnection::Instance().OnRepositoryDisconnected(); }

    TempDataDir data;
    TestRepository repo;
};

TEST_P(ConnectedRepository, ConnectSetsUpGatewayFlagsAndProposalAddresses)
{
    RepositoryInitSummary summary;
    QString error;
    ASSERT_TRUE(LoadDemoStandard(repo.Db(), summary, error, QStringLiteral("http://127.0.0.1:9/")))
        << error.toStdString();

    CRepositoryConnection& connection = CRepositoryConnection::Instance();
    ASSERT_TRUE(connection.Open(repo.Uri(), &error)) << error.toStdString();
    EXPECT_TRUE(CQrDatabaseManager::GetInstance().IsOpen(QStringLiteral("AR")));
    EXPECT_EQ(connection.Gate(), nullptr) << "the gateway comes with the connect step";

    CAnalyzeSettings& settings = CAnalyzeSettings::Instance();
    settings.word_request = settings.domain_request = settings.term_request = 7;
    connection.OnRepositoryConnected();
    ASSERT_NE(connection.OpenGate(), nullptr);
    StandardAreaMap areas;
    ASSERT_TRUE(connection.OpenGate()->SelectStandardAreas(areas));
    EXPECT_EQ(areas.size(), 5u) << "the expired area is left out";

    if (GetParam() == TestDialect::Sqlite) {
        EXPECT_EQ(connection.DbType(), 13);
        EXPECT_NE(dynamic_cast<CSqlSqliteGate*>(connection.Gate()), nullptr);
        // An SQLite repository holds no shared dictionary and no proposal pages.
        EXPECT_FALSE(connection.AnalysisTablesExist());
        EXPECT_EQ(settings.word_request + settings.domain_request + settings.term_request, 0);
    } else {
        EXPECT_EQ(connection.DbType(), 11);
        EXPECT_NE(dynamic_cast<CSqlPostgresqlGate*>(connection.Gate()), nullptr);
        EXPECT_TRUE(connection.AnalysisTablesExist());
        // the word page relative to the common address, the domain page absolute in capitals
        EXPECT_EQ(connection.WordProposalUrl(), QStringLiteral("http://127.0.0.1:9/std/proposal/word.do"));
        EXPECT_EQ(connection.DomainProposalUrl(), QStringLiteral("HTTP://127.0.0.1:9/std/proposal/domain.do"));
        EXPECT_TRUE(connection.TermProposalUrl().isEmpty());
        EXPECT_EQ(settings.word_request, 1);
        EXPECT_EQ(settings.domain_request, 1);
        EXPECT_EQ(settings.term_request, 0) << "an empty proposal option leaves its switch off";
    }

    connection.OnRepositoryDisconnected();
    EXPECT_FALSE(connection.Exists());
    EXPECT_EQ(connection.Gate(), nullptr);
    EXPECT_FALSE(connection.AnalysisTablesExist());
    EXPECT_FALSE(CQrDatabaseManager::GetInstance().Has(QStringLiteral("AR")));
    EXPECT_FALSE(GlobalFunc::IsExistArAnanlyzeTables());
    // The switches stay as the last connect set them.
    if (GetParam() == TestDialect::Postgresql) {
        EXPECT_EQ(settings.word_request, 1);
    }
    settings.word_request = settings.domain_request = settings.term_request = 0;
}

// `repo init --demo` publishes no proposal pages: a word registers straight into the tables.
TEST_P(ConnectedRepository, DemoRegistersAWordDirectly)
{
    RepositoryInitSummary summary;
    QString error;
    ASSERT_TRUE(LoadDemoStandard(repo.Db(), summary, error)) << error.toStdString();
    CRepositoryConnection& connection = CRepositoryConnection::Instance();
    ASSERT_TRUE(connection.Open(repo.Uri(), &error)) << error.toStdString();
    CAnalyzeSettings& settings = CAnalyzeSettings::Instance();
    settings.word_request = settings.domain_request = settings.term_request = 1;
    connection.OnRepositoryConnected();
    EXPECT_TRUE(connection.WordProposalUrl().isEmpty());
    EXPECT_TRUE(connection.DomainProposalUrl().isEmpty());
    EXPECT_EQ(settings.word_request + settings.domain_request + settings.term_request, 0);

    _stAnalyzeManageWord word;
    word.strLogicalName = QStringLiteral("배송지");
    word.strPhysicalName = QStringLiteral("DLVR_PLC");
    word.strDescription = QStringLiteral("물건을 받는 곳");
    ASSERT_TRUE(GlobalFunc::InsertStandardWord(DemoStandard::MainAreaId, word));
    EXPECT_EQ(repo.Rows(QStringLiteral("SELECT DIC_LOG_NM, DIC_DESC FROM STD_DIC WHERE STD_AREA_ID = 'ENT' AND "
                                       "DIC_PHY_NM = 'DLVR_PLC' AND AVAL_END_DT = '99991231235959'")),
              QStringList{QStringLiteral("배송지|물건을 받는 곳")});
}

// A statement that meets the end of the session marks the connection lost once; it stays
// registered and opens again with the same settings.
TEST_P(ConnectedRepository, LostConnectionIsKnownAndReopensAsItWas)
{
    CRepositoryConnection& connection = CRepositoryConnection::Instance();
    QString error;
    ASSERT_TRUE(connection.Open(repo.Uri(), &error)) << error.toStdString();
    connection.OnRepositoryConnected();
    QStringList heard;
    CRepositoryConnection::SetLostListener(
        [&](const QString& reason) { heard << (connection.IsLost() ? reason : u"-"_qs); });
    ASSERT_TRUE(connection.CheckAlive());

    if (GetParam() == TestDialect::Sqlite) {
        CQrDatabaseManager::GetInstance().Database(QStringLiteral("AR")).close();
        EXPECT_FALSE(connection.IsStillOpen());
    } else {
        const SqlOutcome pid = connection.Database()->Execute(QStringLiteral("SELECT pg_backend_pid()"), {});
        ASSERT_TRUE(pid.ok && !pid.rows.empty());
        repo.Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.rows.Value(0, 0)));
        StandardAreaMap areas;
        EXPECT_FALSE(connection.Gate()->SelectStandardAreas(areas));
        EXPECT_TRUE(connection.Gate()->LastFailureLostConnection());
    }
    EXPECT_TRUE(connection.IsLost());
    EXPECT_TRUE(connection.Exists());
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(connection.OpenGate(), nullptr) << "nobody reads an empty list from a lost connection";
    EXPECT_FALSE(GlobalFunc::IsExistArAnanlyzeTables());
    EXPECT_TRUE(connection.UnavailableReason().startsWith(QStringLiteral("저장소 연결이 끊어졌습니다")));
    EXPECT_FALSE(connection.CheckAlive());
    ASSERT_EQ(heard.size(), 1) << "told once per loss";
    EXPECT_FALSE(heard[0].isEmpty());

    CSqlBaseGate* gate = connection.Gate();
    ASSERT_TRUE(connection.Reconnect(&error)) << error.toStdString();
    EXPECT_EQ(connection.Gate(), gate) << "whoever holds the gateway goes on with it";
    EXPECT_TRUE(connection.IsConnected());
    ASSERT_NE(connection.OpenGate(), nullptr);
    StandardAreaMap areas;
    EXPECT_TRUE(connection.OpenGate()->SelectStandardAreas(areas));
    EXPECT_EQ(heard.last(), u"-"_qs) << "and told that it is back";
    if (GetParam() == TestDialect::Sqlite) {
        // a file that went away is not made anew, empty, by a reconnect
        const QString file = CQrDatabaseManager::GetInstance().Database(QStringLiteral("AR")).databaseName();
        CQrDatabaseManager::GetInstance().Database(QStringLiteral("AR")).close();
        ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".moved")));
        EXPECT_FALSE(connection.Reconnect(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("저장소 파일이 없습니다"))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(file));
        QFile::rename(file + QStringLiteral(".moved"), file);
    }
    CRepositoryConnection::SetLostListener({});
}

TEST_P(ConnectedRepository, AnalysisTablesNeedAllThreeOnAServer)
{
    CRepositoryConnection& connection = CRepositoryConnection::Instance();
    QString error;
    ASSERT_TRUE(connection.Open(repo.Uri(), &error)) << error.toStdString();
    // Even with all three tables, an SQLite repository never qualifies.
    EXPECT_EQ(GlobalFunc::IsExistArAnanlyzeTables(), GetParam() == TestDialect::Postgresql);
    repo.Exec(QStringLiteral("DROP TABLE STD_ANLY_EXCEPT"));
    EXPECT_FALSE(GlobalFunc::IsExistArAnanlyzeTables());
    connection.OnRepositoryConnected();
    EXPECT_FALSE(connection.AnalysisTablesExist());
}

TEST_P(ConnectedRepository, HolderOffersNoGatewayOnceTheConnectionCloses)
{
    CRepositoryConnection& connection = CRepositoryConnection::Instance();
    QString error;
    ASSERT_TRUE(connection.Open(repo.Uri(), &error)) << error.toStdString();
    connection.OnRepositoryConnected();
    ASSERT_NE(connection.OpenGate(), nullptr);
    CQrDatabaseManager::GetInstance().Database(QStringLiteral("AR")).close();
    EXPECT_EQ(connection.OpenGate(), nullptr);
    EXPECT_NE(connection.Gate(), nullptr);
    // A direct call on the kept gateway fails cleanly.
    QString now;
    EXPECT_FALSE(connection.Gate()->SelectCurrentDateTime(now));
}

TEST_P(ConnectedRepository, SchemaCreationKeepsExistingTables)
{
    RepositoryInitSummary again;
    QString error;
    ASSERT_TRUE(CreateRepositorySchema(repo.Db(), again, error)) << error.toStdString();
    EXPECT_TRUE(again.createdTables.isEmpty());
    EXPECT_EQ(again.existingTables.size(), 12);

    repo.Exec(QStringLiteral("DROP TABLE ZTM_TERM"));
    RepositoryInitSummary third;
    ASSERT_TRUE(CreateRepositorySchema(repo.Db(), third, error)) << error.toStdString();
    EXPECT_EQ(third.createdTables, QStringList{QStringLiteral("ZTM_TERM")});
}

TEST_P(ConnectedRepository, DemoStandardIsConsistent)
{
    RepositoryInitSummary summary;
    QString error;
    ASSERT_TRUE(LoadDemoStandard(repo.Db(), summary, error)) << error.toStdString();
    EXPECT_GE(summary.words, 300);
    EXPECT_GE(summary.synonyms, 5);
    EXPECT_GE(summary.domains, 50);
    EXPECT_GE(summary.terms, 80);

    // A second load is refused and adds nothing.
    RepositoryInitSummary twice;
    EXPECT_FALSE(LoadDemoStandard(repo.Db(), twice, error));
    EXPECT_TRUE(error.contains(QStringLiteral("이미 데모 표준"))) << error.toStdString();
    EXPECT_EQ(repo.Count(QStringLiteral("SELECT COUNT(*) FROM STD_AREA")), summary.areas);

    const QString area = DemoStandard::MainAreaId;
    // Every non-standard word shares its physical name with a current standard word.
    EXPECT_EQ(repo.Count(QStringLiteral(
                  "SELECT COUNT(*) FROM STD_DIC N WHERE N.DIC_GBN_CD = '0001' AND N.STANDARD_YN <> 'Y' AND "
                  "N.AVAL_END_DT = '99991231235959' AND NOT EXISTS (SELECT 1 FROM STD_DIC S WHERE S.STD_AREA_ID = "
                  "N.STD_AREA_ID AND S.DIC_PHY_NM = N.DIC_PHY_NM AND S.STANDARD_YN = 'Y' AND S.DIC_GBN_CD = '0001' "
                  "AND S.AVAL_END_DT = '99991231235959')")),
              0);
    // Every combination points at a current standard word of its own area.
    EXPECT_EQ(repo.Count(QStringLiteral(
                  "SELECT COUNT(*) FROM STD_WORD_COMBI C WHERE NOT EXISTS (SELECT 1 FROM STD_DIC W WHERE "
                  "W.STD_AREA_ID = C.STD_AREA_ID AND W.DIC_ID = C.WORD_ID AND W.DIC_GBN_CD = '0001' AND "
                  "W.STANDARD_YN = 'Y' AND W.AVAL_END_DT = '99991231235959')")),
              0);
    // Every term's physical name is its words' physical names joined in order.
    const QStringList terms = repo.Rows(
        QStringLiteral("SELECT T.STD_AREA_ID, T.DIC_ID, T.DIC_PHY_NM, W.DIC_PHY_NM FROM STD_DIC T JOIN STD_WORD_COMBI "
                       "C ON C.TERM_ID = "
                       "T.DIC_ID AND C.STD_AREA_ID = T.STD_AREA_ID AND C.TGT_GBN_CD = '0001' JOIN STD_DIC W ON "
                       "W.DIC_ID = C.WORD_ID AND W.STD_AREA_ID = C.STD_AREA_ID AND W.AVAL_END_DT = "
                       "'99991231235959' WHERE T.DIC_GBN_CD = '0002' ORDER BY T.STD_AREA_ID, T.DIC_ID, C.ORDER_NO"));
    std::map<QString, std::pair<QString, QStringList>> joined; // area|id -> (term, words)
    for (const QString& row : terms) {
        auto& entry = joined[row.section(u'|', 0, 1)];
        entry.first = row.section(u'|', 2, 2);
        entry.second << row.section(u'|', 3);
    }
    EXPECT_EQ(joined.size(), size_t(summary.terms));
    for (const auto& [id, term] : joined)
        EXPECT_EQ(term.first, term.second.join(u'_')) << id.toStdString();

    CSqlBaseGate& gate = repo.Gate();
    std::vector<_stAnalyzeManageDomain> domains;
    ASSERT_TRUE(gate.SelectStandardDomains(area, domains));
    for (const auto& d : domains)
        EXPECT_FALSE(d.strDataType.isEmpty()) << d.strDomainName.toStdString() << ": type id without a name";
    DomainHitList found;
    gate.SelectStandardDomainsByKey(area, {QStringLiteral("번호"), QStringLiteral("전화번호")},
                                    QStringLiteral("VARCHAR"), QStringLiteral("20"), {}, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, QStringLiteral("전화번호VC20"));
    EXPECT_EQ(found[1].first, QStringLiteral("번호VC20"));

    _stAnalyzeManageWord synonym;
    synonym.strLogicalName = QStringLiteral("손님");
    synonym.strPhysicalName = QStringLiteral("CUST");
    EXPECT_TRUE(gate.SelectStandardWord(area, synonym));
    EXPECT_TRUE(gate.SelectStandardWordsByLogicalName(DemoStandard::FinanceAreaId, QStringLiteral("계좌")));
    EXPECT_FALSE(gate.SelectStandardWordsByLogicalName(DemoStandard::FinanceAreaId, QStringLiteral("고객")));

    // The order model's terms are used; the HR model links no attribute, so its terms are not.
    std::vector<_stAnalyzeManageTerm> unused;
    ASSERT_TRUE(gate.SelectUnusedStandardTerms(area, unused));
    QStringList names;
    for (const auto& t : unused)
        names << t.strLogicalName;
    EXPECT_EQ(names.size(), summary.terms - 8 - 10); // minus the finance area and the order model
    EXPECT_FALSE(names.contains(QStringLiteral("고객번호")));
    EXPECT_TRUE(names.contains(QStringLiteral("사원번호")));
    EXPECT_TRUE(names.contains(QStringLiteral("배송번호"))) << "the expired model does not count";
}

INSTANTIATE_TEST_SUITE_P(Dialects, ConnectedRepository, ::testing::Values(TestDialect::Sqlite, TestDialect::Postgresql),
                         [](const auto& info) { return DialectName(info.param); });

// The three schema scripts describe the same tables and columns.
TEST(RepositorySchemaTest, DialectsAgreeOnTablesAndColumns)
{
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\w+) \\((.*)\\)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    std::map<int, std::map<QString, QStringList>> schemas;
    for (int type : {13, 11, 1}) {
        const QString script = RepositorySchemaScript(type);
        ASSERT_FALSE(script.isEmpty()) << type;
        for (const QString& statement : SplitSqlScript(script)) {
            const auto m = table.match(statement);
            if (!m.hasMatch())
                continue;
            QStringList columns;
            for (const QString& line : m.captured(2).split(u'\n')) {
                const QString name = line.trimmed().section(u' ', 0, 0);
                if (!name.isEmpty() && name != u"PRIMARY")
                    columns << name;
            }
            schemas[type][m.captured(1)] = columns;
        }
    }
    EXPECT_EQ(schemas[13].size(), 12u);
    EXPECT_EQ(schemas[13], schemas[11]);
    EXPECT_EQ(schemas[13], schemas[1]);
    EXPECT_EQ(RepositorySchemaScript(10), RepositorySchemaScript(1));
    EXPECT_TRUE(RepositorySchemaScript(2).isEmpty());
}

} // namespace
