#include "repository/RepositoryInit.h"

#include "components/QrDatatype.h"
#include "components/Redact.h"
#include "repository/RepositoryConnection.h"
#include "repository/RepositorySql.h"
#include "repository/RepositoryTexts.h"
#include "settings/AnalyzeSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

static void InitRepositoryResources()
{
    Q_INIT_RESOURCE(repository_sql);
}

namespace {

QString ReadResource(const QString& path)
{
    InitRepositoryResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Rows of a tab-separated demo file; '#' lines are comments. Short rows are padded.
std::vector<QStringList> ReadTable(const QString& name, int columns)
{
    std::vector<QStringList> rows;
    const QStringList lines = ReadResource(QStringLiteral(":/sql/demo/") + name).split(u'\n');
    for (QString line : lines) {
        line.remove(u'\r');
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList cells = line.split(u'\t');
        while (cells.size() < columns)
            cells << QString();
        rows.push_back(cells);
    }
    return rows;
}

struct DemoWord
{
    QString id, logical, physical, fullName, description;
    bool classWord = false;
    bool standard = true;
};

struct DemoDomain
{
    QString id, key, name, type, length, scale, description;
    std::vector<const DemoWord*> words;
};

bool CheckDemoStandardAbsent(ISqlExecutor& database, QString& error)
{
    const SqlOutcome present =
        database.Execute(RepositorySql::Demo::ExistsArea, {SqlParam::Text(DemoStandard::MainAreaId)});
    if (!present.ok) {
        error = QStringLiteral("데모 표준 분류체계 %1을(를) 확인할 수 없습니다: %2")
                    .arg(DemoStandard::MainAreaId, present.error);
        return false;
    }
    if (!present.rows.empty()) {
        error = QStringLiteral("저장소에 이미 데모 표준 분류체계 %1이(가) 있습니다").arg(DemoStandard::MainAreaId);
        return false;
    }
    return true;
}

// Writes the demo rows; the first failure stops it with a message naming the row.
class DemoLoader
{
public:
    DemoLoader(ISqlExecutor& db, RepositoryInitSummary& summary, const QString& webPages)
        : m_db(db), m_summary(summary), m_webPages(webPages)
    {
    }

    bool Load(QString& error)
    {
        if (!ReadSources(error))
            return false;
        if (!CheckDemoStandardAbsent(m_db, error))
            return false;
        if (!m_db.BeginTransaction()) {
            error = m_db.LastError();
            return false;
        }
        const bool ok = Areas() && Standard(DemoStandard::MainAreaId, QStringLiteral("E"), {}) && History() &&
                        Standard(DemoStandard::FinanceAreaId, QStringLiteral("F"), FinanceTerms()) && Options() &&
                        Models() && AnalysisRows();
        if (!ok) {
            m_db.RollbackTransaction();
            error = m_error;
            return false;
        }
        if (!m_db.CommitTransaction()) {
            error = m_db.LastError();
            m_db.RollbackTransaction();
            return false;
        }
        return true;
    }

private:
    bool Exec(const QString& statement, const SqlParams& params, const QString& what)
    {
        const SqlOutcome out = m_db.Execute(statement, params);
        if (!out.ok)
            m_error = QStringLiteral("데모 %1 입력 실패 : %2")
                          .arg(what, out.error.isEmpty() ? QStringLiteral("실행되지 않음") : out.error);
        return out.ok;
    }
    static SqlParam T(const QString& text) { return SqlParam::Text(text); }

    bool ReadSources(QString& error)
    {
        m_wordRows = ReadTable(QStringLiteral("words.tsv"), 6);
        m_domainRows = ReadTable(QStringLiteral("domains.tsv"), 6);
        m_termRows = ReadTable(QStringLiteral("terms.tsv"), 3);
        if (m_wordRows.empty() || m_domainRows.empty() || m_termRows.empty()) {
            error = QStringLiteral("프로그램에 데모 표준 자료가 없습니다");
            return false;
        }
        return true;
    }

    static QStringList FinanceTerms()
    {
        return {QStringLiteral("계좌번호"),   QStringLiteral("은행코드"),     QStringLiteral("대출원금"),
                QStringLiteral("대출이자율"), QStringLiteral("대출만료일자"), QStringLiteral("연체일수"),
                QStringLiteral("예금잔액"),   QStringLiteral("카드번호")};
    }

    bool Areas()
    {
        struct Area
        {
            QString id, end, name, description, parent;
            bool root;
        };
        const Area areas[] = {
            {DemoStandard::MainAreaId,
             QString::fromUtf16(RepositorySql::kCurrentEndDate),
             QStringLiteral("전사 표준"),
             QStringLiteral("전사 공통 데이터 표준"),
             {},
             true},
            {DemoStandard::FinanceAreaId, QString::fromUtf16(RepositorySql::kCurrentEndDate),
             QStringLiteral("금융 업무 표준"), QStringLiteral("여신, 수신 업무 표준"), DemoStandard::MainAreaId, false},
            {DemoStandard::HrAreaId, QString::fromUtf16(RepositorySql::kCurrentEndDate),
             QStringLiteral("인사 업무 표준"), QStringLiteral("인사, 근태 업무 표준"), DemoStandard::MainAreaId, false},
            {DemoStandard::PayAreaId, QString::fromUtf16(RepositorySql::kCurrentEndDate), QStringLiteral("급여 표준"),
             QStringLiteral("급여 계산 표준"), DemoStandard::HrAreaId, false},
            // A root whose parent is an empty text rather than NULL.
            {DemoStandard::PublicAreaId, QString::fromUtf16(RepositorySql::kCurrentEndDate),
             QStringLiteral("공공 표준"), QStringLiteral("공공기관 공통 표준"), QStringLiteral(""), false},
            {DemoStandard::ExpiredAreaId,
             QStringLiteral("20231231235959"),
             QStringLiteral("구 전사 표준"),
             QStringLiteral("2023년까지 쓰던 표준"),
             {},
             true},
        };
        for (const Area& a : areas) {
            // The public area may hold the common standard already (repo init --standard).
            if (a.id == DemoStandard::PublicAreaId) {
                const SqlOutcome present = m_db.Execute(RepositorySql::Demo::ExistsArea, {T(a.id)});
                if (!present.ok) {
                    m_error = QStringLiteral("분류체계 %1을(를) 확인할 수 없습니다: %2").arg(a.id, present.error);
                    return false;
                }
                if (!present.rows.empty())
                    continue;
            }
            if (!Exec(RepositorySql::Demo::InsertArea,
                      {T(a.id), T(a.end), T(QStringLiteral("20200101000000")), T(a.name), T(a.description),
                       a.root ? SqlParam::Null() : T(a.parent)},
                      QStringLiteral("분류체계 ") + a.id))
                return false;
            ++m_summary.areas;
        }
        return true;
    }

    // Words, domains and terms of one area. An empty term filter loads everything; otherwise
    // only the listed terms and the words and domains they need.
    bool Standard(const QString& areaId, const QString& idPrefix, const QStringList& termFilter)
    {
        const QString start = DemoStandard::StartDate;
        const QString current = QString::fromUtf16(RepositorySql::kCurrentEndDate);
        const bool all = termFilter.isEmpty();

        // Resolve the terms first: they decide which words and domains a filtered area needs.
        struct TermRow
        {
            QStringList words;
            QString domainName, description;
        };
        std::vector<TermRow> terms;
        std::set<QString> neededWords, neededDomains;
        for (const QStringList& row : m_termRows) {
            TermRow term{row[0].split(u' ', Qt::SkipEmptyParts), row[1], row[2]};
            if (!all && !termFilter.contains(term.words.join(QString())))
                continue;
            for (const QString& w : term.words)
                neededWords.insert(w);
            neededDomains.insert(term.domainName);
            terms.push_back(term);
        }

        std::map<QString, DemoWord> standardWords; // logical name -> word
        std::vector<DemoWord> synonyms;
        int seq = 0;
        for (const QStringList& row : m_wordRows) {
            DemoWord word{{}, row[0], row[1], row[2], row[5], row[3] == u"Y", row[4] == u"Y"};
            if (!all && (!word.standard || !neededWords.count(word.logical)))
                continue;
            word.id = QStringLiteral("%1W%2").arg(idPrefix).arg(++seq, 5, 10, QLatin1Char('0'));
            if (word.standard)
                standardWords[word.logical] = word;
            else
                synonyms.push_back(word);
        }
        for (const QString& w : neededWords) {
            if (!standardWords.count(w)) {
                m_error = QStringLiteral("데모 용어 단어 %1이(가) 표준 단어가 아닙니다").arg(w);
                return false;
            }
        }
        auto insertWord = [&](const DemoWord& w) {
            return Exec(RepositorySql::Demo::InsertWord,
                        {T(areaId), T(w.id), T(current), T(start), T(w.logical), T(w.physical), T(w.fullName),
                         SqlParam::Long(w.description), T(w.classWord ? QStringLiteral("Y") : QStringLiteral("")),
                         T(w.standard ? QStringLiteral("Y") : QStringLiteral(""))},
                        QStringLiteral("단어 ") + w.logical);
        };
        for (const auto& entry : standardWords) {
            if (!insertWord(entry.second))
                return false;
            ++m_summary.words;
        }
        for (const DemoWord& w : synonyms) {
            if (!insertWord(w))
                return false;
            ++m_summary.words;
            ++m_summary.synonyms;
        }
        if (all)
            m_mainWords = standardWords;

        const QString groupId = idPrefix + QStringLiteral("-DOMGRP-STD");
        if (!Exec(RepositorySql::Demo::InsertDomainGroup,
                  {T(areaId), T(groupId), T(start), T(QStringLiteral("표준 도메인그룹")),
                   SqlParam::Long(QStringLiteral("데이터 표준 도메인"))},
                  QStringLiteral("도메인그룹")))
            return false;

        std::map<QString, DemoDomain> domains; // domain name -> domain
        CAnalyzeSettings& settings = CAnalyzeSettings::Instance();
        seq = 0;
        for (const QStringList& row : m_domainRows) {
            DemoDomain d;
            d.key = row[0];
            d.type = row[2];
            d.length = row[3];
            d.scale = row[4];
            d.description = row[5];
            d.name = settings.BuildDomainName(d.key, d.type, d.length, d.scale);
            if (d.name.isEmpty()) {
                m_error = QStringLiteral("데모 도메인 %1의 데이터타입 %2을(를) 알 수 없습니다").arg(d.key, d.type);
                return false;
            }
            if (!all && !neededDomains.count(d.name))
                continue;
            for (const QString& w : row[1].split(u' ', Qt::SkipEmptyParts)) {
                const auto it = standardWords.find(w);
                if (it == standardWords.end() && all) {
                    m_error = QStringLiteral("데모 도메인 단어 %1이(가) 표준 단어가 아닙니다").arg(w);
                    return false;
                }
                if (it != standardWords.end())
                    d.words.push_back(&it->second);
            }
            d.id = QStringLiteral("%1D%2").arg(idPrefix).arg(++seq, 5, 10, QLatin1Char('0'));
            const QString typeId = QrDatatype::GetLogicalDatatypeId(d.type);
            if (typeId.isEmpty()) {
                m_error = QStringLiteral("데모 도메인 %1: %2의 논리 데이터타입 ID가 없습니다").arg(d.name, d.type);
                return false;
            }
            QStringList physicals;
            for (const DemoWord* w : d.words)
                physicals << w->physical;
            if (!Exec(RepositorySql::Demo::InsertDomain,
                      {T(areaId), T(d.id), T(start), T(d.key), T(d.name), T(typeId), T(d.length), T(d.scale),
                       T(groupId), T(physicals.join(u'_'))},
                      QStringLiteral("도메인 ") + d.name))
                return false;
            for (size_t i = 0; i < d.words.size(); ++i) {
                if (!Exec(RepositorySql::Demo::InsertCombination,
                          {T(areaId), T(d.id), T(QStringLiteral("0004")), SqlParam::Integer(qint64(i)),
                           T(d.words[i]->id), T(start)},
                          QStringLiteral("도메인 단어조합 ") + d.name))
                    return false;
                ++m_summary.combinations;
            }
            ++m_summary.domains;
            domains[d.name] = d;
        }

        seq = 0;
        for (const TermRow& term : terms) {
            QString logical;
            QStringList physicals, fullNames;
            for (const QString& w : term.words) {
                const DemoWord& word = standardWords[w];
                logical += word.logical;
                physicals << word.physical;
                fullNames << word.fullName;
            }
            const auto domain = domains.find(term.domainName);
            if (domain == domains.end()) {
                m_error = QStringLiteral("데모 용어 %1: 도메인 %2이(가) 없습니다").arg(logical, term.domainName);
                return false;
            }
            const QString termId = QStringLiteral("%1T%2").arg(idPrefix).arg(++seq, 5, 10, QLatin1Char('0'));
            if (!Exec(RepositorySql::Demo::InsertTerm,
                      {T(areaId), T(termId), T(start), T(logical), T(physicals.join(u'_')), T(fullNames.join(u' ')),
                       SqlParam::Long(term.description), T(domain->second.id)},
                      QStringLiteral("용어 ") + logical))
                return false;
            for (qsizetype i = 0; i < term.words.size(); ++i) {
                if (!Exec(RepositorySql::Demo::InsertCombination,
                          {T(areaId), T(termId), T(QStringLiteral("0001")), SqlParam::Integer(i + 1),
                           T(standardWords[term.words[i]].id), T(start)},
                          QStringLiteral("용어 단어조합 ") + logical))
                    return false;
                ++m_summary.combinations;
            }
            ++m_summary.terms;
            if (all)
                m_mainTerms[logical] = termId;
        }
        return true;
    }

    // Expired versions of a few words, and a word that only exists in the past.
    bool History()
    {
        const QString area = DemoStandard::MainAreaId;
        const QString past = QStringLiteral("20231231235959");
        const struct
        {
            QString logical, oldPhysical;
        } changed[] = {{QStringLiteral("고객"), QStringLiteral("CSTMR")},
                       {QStringLiteral("주문"), QStringLiteral("ORDR")},
                       {QStringLiteral("상품"), QStringLiteral("GOODS")}};
        for (const auto& c : changed) {
            const DemoWord& w = m_mainWords[c.logical];
            if (!Exec(RepositorySql::Demo::InsertWord,
                      {T(area), T(w.id), T(past), T(QStringLiteral("20200101000000")), T(w.logical), T(c.oldPhysical),
                       T(w.fullName), SqlParam::Long(w.description), T(QStringLiteral("")), T(QStringLiteral("Y"))},
                      QStringLiteral("단어 이력 ") + w.logical))
                return false;
        }
        return Exec(RepositorySql::Demo::InsertWord,
                    {T(area), T(QStringLiteral("EW99999")), T(past), T(QStringLiteral("20200101000000")),
                     T(QStringLiteral("폐기")), T(QStringLiteral("DSCRD")), T(QStringLiteral("Discard")),
                     SqlParam::Long(QStringLiteral("더 이상 쓰지 않는 단어")), T(QStringLiteral("")),
                     T(QStringLiteral("Y"))},
                    QStringLiteral("만료 단어"));
    }

    // Without web pages the proposal options are there but empty, so registration takes the
    // direct route; an address that reaches no page would turn every registration into an
    // error page. With them: the word page relative to the common address, the domain page
    // absolute with its scheme in capitals (both forms the program must read), no term page.
    bool Options()
    {
        const bool pages = !m_webPages.isEmpty();
        QString base = m_webPages;
        while (base.endsWith(u'/'))
            base.chop(1);
        const qsizetype scheme = base.indexOf(QLatin1String("://"));
        const QString upperScheme = scheme > 0 ? base.left(scheme).toUpper() + base.mid(scheme) : base;
        const struct
        {
            QString id, value, valid, description;
        } options[] = {
            {RepositoryText::OptionCommonUrl, base, QStringLiteral("Y"), QStringLiteral("메타 웹 기본 주소")},
            {RepositoryText::OptionWordProposalUrl, pages ? QStringLiteral("/std/proposal/word.do") : QString(),
             QStringLiteral("Y"), QStringLiteral("표준 단어 제안 화면")},
            {RepositoryText::OptionDomainProposalUrl,
             pages ? upperScheme + QStringLiteral("/std/proposal/domain.do") : QString(), QStringLiteral("Y"),
             QStringLiteral("표준 도메인 제안 화면")},
            // No term proposal page.
            {RepositoryText::OptionTermProposalUrl, QStringLiteral(""), QStringLiteral("Y"),
             QStringLiteral("표준 용어 제안 화면")},
            {QStringLiteral("Standard.CodeProposalURL"), QStringLiteral("/std/proposal/code.do"), QStringLiteral("N"),
             QStringLiteral("표준 코드 제안 화면 (미사용)")},
        };
        for (const auto& o : options) {
            if (!Exec(RepositorySql::Demo::InsertOption,
                      {T(o.id), T(o.value), T(o.valid), SqlParam::Long(o.description)}, QStringLiteral("옵션 ") + o.id))
                return false;
            ++m_summary.options;
        }
        return true;
    }

    // Models of the main area. Only the order model has attributes linked to terms, so only
    // its terms count as used; the HR model lists terms without linked attributes, and the
    // expired model's terms are ignored.
    bool Models()
    {
        const QString area = DemoStandard::MainAreaId;
        const QString start = DemoStandard::StartDate;
        const QString current = QString::fromUtf16(RepositorySql::kCurrentEndDate);
        const struct
        {
            QString id, end, name;
        } models[] = {{QStringLiteral("MDL-ORD"), current, QStringLiteral("주문관리 논리모델")},
                      {QStringLiteral("MDL-HR"), current, QStringLiteral("인사관리 논리모델")},
                      {QStringLiteral("MDL-OLD"), QStringLiteral("20231231235959"), QStringLiteral("구 주문 모델")}};
        for (const auto& m : models) {
            if (!Exec(RepositorySql::Demo::InsertModel, {T(m.id), T(m.end), T(start), T(m.name), T(area)},
                      QStringLiteral("모델 ") + m.id))
                return false;
            ++m_summary.modelRows;
        }
        const QStringList orderTerms{QStringLiteral("고객번호"), QStringLiteral("고객명"),   QStringLiteral("주문번호"),
                                     QStringLiteral("주문일자"), QStringLiteral("주문금액"), QStringLiteral("주문수량"),
                                     QStringLiteral("상품번호"), QStringLiteral("상품명"),   QStringLiteral("결제금액"),
                                     QStringLiteral("등록일시")};
        const QStringList hrTerms{QStringLiteral("사원번호"), QStringLiteral("사원명"), QStringLiteral("부서코드")};
        const QStringList oldTerms{QStringLiteral("배송번호")};
        int obj = 0;
        auto addObject = [&](const QString& model, int type, const QString& logical, const QString& physical,
                             const SqlParam& link) {
            ++m_summary.modelRows;
            return Exec(RepositorySql::Demo::InsertModelObject,
                        {T(model), T(QStringLiteral("OBJ%1").arg(++obj, 5, 10, QLatin1Char('0'))), T(start),
                         SqlParam::Integer(type), T(logical), T(physical), link},
                        QStringLiteral("모델 객체 ") + logical);
        };
        auto addTerms = [&](const QString& model, const QStringList& names, bool linkAttributes) {
            for (const QString& name : names) {
                const QString termId = m_mainTerms[name];
                if (termId.isEmpty()) {
                    m_error = QStringLiteral("데모 모델 용어 %1이(가) 데모 용어가 아닙니다").arg(name);
                    return false;
                }
                if (!Exec(RepositorySql::Demo::InsertModelTerm,
                          {T(model), T(model + QStringLiteral("-") + termId), T(start), T(termId)},
                          QStringLiteral("모델 용어 ") + name))
                    return false;
                ++m_summary.modelRows;
                if (!addObject(model, 102, name, QString(), linkAttributes ? T(termId) : SqlParam::Null()))
                    return false;
            }
            return true;
        };
        return addObject(QStringLiteral("MDL-ORD"), 101, QStringLiteral("주문"), QStringLiteral("TB_ORD"),
                         SqlParam::Null()) &&
               addTerms(QStringLiteral("MDL-ORD"), orderTerms, true) &&
               addObject(QStringLiteral("MDL-HR"), 101, QStringLiteral("사원"), QStringLiteral("TB_EMP"),
                         SqlParam::Null()) &&
               addTerms(QStringLiteral("MDL-HR"), hrTerms, false) &&
               addTerms(QStringLiteral("MDL-OLD"), oldTerms, true);
    }

    bool AnalysisRows()
    {
        const struct
        {
            QString physical, logical, full, description, standard, author;
        } words[] = {
            {QStringLiteral("CUST"), QStringLiteral("고객"), QStringLiteral("Customer"),
             QStringLiteral("상품이나 서비스를 이용하는 사람"), QStringLiteral("Y"), QStringLiteral("DEV-PC01")},
            {QStringLiteral("CUST"), QStringLiteral("손님"), QStringLiteral("Customer"),
             QStringLiteral("고객의 비표준어"), QStringLiteral(""), QStringLiteral("DEV-PC01")},
            {QStringLiteral("ORD"), QStringLiteral("주문"), QStringLiteral("Order"),
             QStringLiteral("상품을 요구하는 일"), QStringLiteral("Y"), QStringLiteral("DEV-PC02")},
            {QStringLiteral("MBLAPP"), QStringLiteral("모바일앱"), QStringLiteral("Mobile App"),
             QStringLiteral("모바일 응용 프로그램"), QStringLiteral(""), QStringLiteral("DEV-PC02")},
            {QStringLiteral("NO"), QStringLiteral("번호"), QStringLiteral("Number"), QStringLiteral("식별 번호"),
             QStringLiteral("Y"), QStringLiteral("DBA-WS")},
            {QStringLiteral("NM"), QStringLiteral("명"), QStringLiteral("Name"), QStringLiteral("이름"),
             QStringLiteral("Y"), QStringLiteral("DBA-WS")},
        };
        for (const auto& w : words) {
            if (!Exec(
                    RepositorySql::Demo::InsertAnalyzeWord,
                    {T(w.physical), T(w.logical), T(w.full), SqlParam::Long(w.description), T(w.standard), T(w.author)},
                    QStringLiteral("분석 단어 ") + w.logical))
                return false;
            ++m_summary.analysisRows;
        }
        const struct
        {
            QString key, name, type, length, scale, author;
        } domains[] = {
            {QStringLiteral("번호"), QStringLiteral("번호VC20"), QStringLiteral("VARCHAR"), QStringLiteral("20"),
             QStringLiteral(""), QStringLiteral("DEV-PC01")},
            {QStringLiteral("금액"), QStringLiteral("금액DEC15"), QStringLiteral("NUMERIC"), QStringLiteral("15"),
             QStringLiteral(""), QStringLiteral("DBA-WS")},
            {QStringLiteral("금액"), QStringLiteral("금액DEC18,2"), QStringLiteral("NUMERIC"), QStringLiteral("18"),
             QStringLiteral("2"), QStringLiteral("DBA-WS")},
        };
        for (const auto& d : domains) {
            if (!Exec(RepositorySql::Demo::InsertAnalyzeDomain,
                      {T(d.key), T(d.name), T(d.type), SqlParam::Long(d.length), SqlParam::Long(d.scale), T(d.author)},
                      QStringLiteral("분석 도메인 ") + d.name))
                return false;
            ++m_summary.analysisRows;
        }
        const struct
        {
            QString name, author, code;
        } excepts[] = {{QStringLiteral("의"), QStringLiteral("DEV-PC01"), QStringLiteral("0001")},
                       {QStringLiteral("및"), QStringLiteral("DBA-WS"), QStringLiteral("0001")},
                       {QStringLiteral("임시"), QStringLiteral("DBA-WS"), QStringLiteral("0002")}};
        for (const auto& e : excepts) {
            if (!Exec(RepositorySql::Demo::InsertAnalyzeExcept, {T(e.name), T(e.author), T(e.code)},
                      QStringLiteral("분석 제외 이름 ") + e.name))
                return false;
            ++m_summary.analysisRows;
        }
        return true;
    }

    ISqlExecutor& m_db;
    RepositoryInitSummary& m_summary;
    QString m_webPages;
    QString m_error;
    std::vector<QStringList> m_wordRows, m_domainRows, m_termRows;
    std::map<QString, DemoWord> m_mainWords;
    std::map<QString, QString> m_mainTerms; // logical name -> DIC_ID
};

} // namespace

QString RepositorySchemaScript(int dbType)
{
    switch (dbType) {
    case GlobalEnum::DBMS_SQLITE:
        return ReadResource(QStringLiteral(":/sql/sqlite/schema.sql"));
    case GlobalEnum::DBMS_POSTGRESQL:
        return ReadResource(QStringLiteral(":/sql/postgresql/schema.sql"));
    case GlobalEnum::DBMS_ORACLE:
    case GlobalEnum::DBMS_ORACLE_OLD:
        return ReadResource(QStringLiteral(":/sql/oracle/schema.sql"));
    default:
        return {};
    }
}

QStringList SplitSqlScript(const QString& script)
{
    QStringList kept;
    for (const QString& line : script.split(u'\n')) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            kept << line;
    }
    QStringList statements;
    for (const QString& part : kept.join(u'\n').split(u';')) {
        const QString statement = part.trimmed();
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

bool CreateRepositorySchema(ISqlExecutor& database, RepositoryInitSummary& summary, QString& error)
{
    const QString script = RepositorySchemaScript(database.GetDBType());
    if (script.isEmpty()) {
        error = QStringLiteral("DBMS 종류 %1의 저장소 스키마가 없습니다").arg(database.GetDBType());
        return false;
    }
    static const QRegularExpression createTable(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createIndex(QStringLiteral("^CREATE\\s+INDEX\\s+\\w+\\s+ON\\s+(\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    std::set<QString> existing;
    for (const QString& statement : SplitSqlScript(script)) {
        QString table;
        bool isTable = false;
        if (const auto m = createTable.match(statement); m.hasMatch()) {
            table = m.captured(1).toUpper();
            isTable = true;
            if (database.IsExistTable(table)) {
                existing.insert(table);
                summary.existingTables << table;
                continue;
            }
        } else if (const auto m = createIndex.match(statement); m.hasMatch()) {
            // An existing table keeps the indexes it has.
            if (existing.count(m.captured(1).toUpper()))
                continue;
        }
        const SqlOutcome out = database.Execute(statement, {});
        if (!out.ok) {
            error = QStringLiteral("저장소 스키마를 만들 수 없습니다 (%1): %2")
                        .arg(statement.section(u'(', 0, 0).simplified(), out.error);
            return false;
        }
        if (isTable)
            summary.createdTables << table;
    }
    return true;
}

bool LoadDemoStandard(ISqlExecutor& database, RepositoryInitSummary& summary, QString& error, const QString& webPages)
{
    DemoLoader loader(database, summary, webPages);
    return loader.Load(error);
}

static bool CheckPublicStandardAbsent(ISqlExecutor& database, QString& error)
{
    int current = 0;
    for (const QString* count :
         {&RepositorySql::Standard::CountCurrentDic, &RepositorySql::Standard::CountCurrentDomains}) {
        const SqlOutcome out = database.Execute(*count, {SqlParam::Text(DemoStandard::PublicAreaId)});
        if (!out.ok) {
            error = out.error;
            return false;
        }
        current += out.rows.Value(0, 0).toInt();
    }
    if (current > 0) {
        error =
            QStringLiteral("저장소의 분류체계 %2에 이미 현재 표준 %1건이 있습니다. 내장 개정판을 그 위에 가져오려면 "
                           "`termwise standard import --builtin --repo URI --area %2 --replace`를 실행합니다")
                .arg(current)
                .arg(DemoStandard::PublicAreaId);
        return false;
    }
    return true;
}

int RunRepositoryCommand(const QStringList& args, const BuiltinStandardLoader& loadStandard)
{
    const char* usage = "usage: termwise repo init URI [--demo [--demo-web-pages URL]] [--standard]\n"
                        "  URI: sqlite:PATH | postgresql://user[:password]@host[:port]/db | oracle://user@tns\n"
                        "  (a password missing from the URI is read from TERMWISE_DB_PASSWORD)\n"
                        "  --demo      load the demo standard (area ENT and its children)\n"
                        "  --demo-web-pages URL: the demo's proposal pages under URL (without it the demo\n"
                        "              registers standards directly)\n"
                        "  --standard  load the built-in public common standard as area PUB\n";
    if (!args.isEmpty() && (args[0] == u"--help" || args[0] == u"-h")) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (args.size() < 2 || args[0] != u"init") {
        std::fputs(usage, stderr);
        return 2;
    }
    QString uri;
    QString webPages;
    bool demo = false;
    bool standard = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--demo") {
            demo = true;
        } else if (args[i] == u"--standard") {
            standard = true;
        } else if (args[i] == u"--demo-web-pages") {
            if (i + 1 >= args.size() || args[i + 1].startsWith(u'-')) {
                std::fprintf(stderr, "termwise repo: --demo-web-pages 다음에 주소(URL)가 필요합니다\n%s", usage);
                return 2;
            }
            webPages = args[++i];
        } else if (args[i].startsWith(u'-') || !uri.isEmpty()) {
            std::fprintf(stderr, "termwise repo: 알 수 없는 인수 %s\n%s", qPrintable(RedactUri(args[i])), usage);
            return 2;
        } else {
            uri = args[i];
        }
    }
    if (uri.isEmpty() || (!webPages.isEmpty() && !demo)) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (standard && !loadStandard) {
        std::fputs("termwise repo: 여기서는 --standard를 쓸 수 없습니다\n", stderr);
        return 2;
    }

    // A new SQLite file that could not be filled (a full disk, a file-size limit) is not left
    // behind half made.
    RepositoryUri parsed;
    QString error;
    const bool newFile = ParseRepositoryUri(uri, parsed, error) && parsed.dbType == GlobalEnum::DBMS_SQLITE &&
                         !QFileInfo::exists(parsed.path);
    const auto removeNewFile = [&] {
        if (!newFile)
            return;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(parsed.path + QString::fromLatin1(suffix));
    };
    CRepositoryConnection& connection = CRepositoryConnection::Instance();
    if (!connection.Open(uri, &error, true)) {
        std::fprintf(stderr, "termwise repo: %s\n", error.toUtf8().constData());
        removeNewFile();
        return 1;
    }
    ISqlExecutor& db = *connection.Database();
    RepositoryInitSummary summary;
    QString standardSummary;
    // Both refusals come before anything is loaded, so a combined run loads all or nothing.
    bool ok = CreateRepositorySchema(db, summary, error) && (!demo || CheckDemoStandardAbsent(db, error)) &&
              (!standard || CheckPublicStandardAbsent(db, error)) &&
              (!demo || LoadDemoStandard(db, summary, error, webPages));
    if (ok && standard) {
        const std::unique_ptr<CSqlBaseGate> gate = CreateRepositoryGate(&db);
        ok = gate && loadStandard(db, *gate, standardSummary, error);
        if (!gate)
            error = QStringLiteral("이 데이터베이스에 맞는 저장소 게이트웨이가 없습니다");
    }
    connection.OnRepositoryDisconnected();
    if (!ok)
        removeNewFile();
    // A removed file holds no tables: only what stays is counted.
    if (!summary.createdTables.isEmpty() && (ok || !newFile))
        std::printf("만든 테이블: %s\n", summary.createdTables.join(QStringLiteral(", ")).toUtf8().constData());
    if (!summary.existingTables.isEmpty())
        std::printf("그대로 둔 테이블: %s\n", summary.existingTables.join(QStringLiteral(", ")).toUtf8().constData());
    if (!ok) {
        std::fprintf(stderr, "termwise repo: %s\n", error.toUtf8().constData());
        return 1;
    }
    if (demo)
        std::printf("데모 표준: 분류체계 %d개, 단어 %d개 (비표준 %d개), 도메인 %d개, 용어 %d개, 단어조합 %d개, "
                    "옵션 %d개, 모델 행 %d개, 공유 분석 행 %d개\n",
                    summary.areas, summary.words, summary.synonyms, summary.domains, summary.terms,
                    summary.combinations, summary.options, summary.modelRows, summary.analysisRows);
    if (standard)
        std::printf("%s", standardSummary.toUtf8().constData());
    return 0;
}
