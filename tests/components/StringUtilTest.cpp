#include "components/QrStringUtil.h"
#include "components/Redact.h"

#include <gtest/gtest.h>
#include <limits>

TEST(StringUtil, TrailingNumberSplit)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* head;
        const char16_t* number;
        bool split;
    };
    const Case cases[] = {
        {u"주소2", u"주소", u"2", true},
        {u"CUST_NO_01", u"CUST_NO_", u"01", true},
        {u"고객번호", u"고객번호", u"", false},
        {u"2024", u"2024", u"", false},
        {u"", u"", u"", false},
    };
    for (const auto& c : cases) {
        QString head, number;
        EXPECT_EQ(CQrStringUtil::GetSplitPostNumber(QString::fromUtf16(c.text), head, number), c.split);
        EXPECT_EQ(head, QString::fromUtf16(c.head));
        EXPECT_EQ(number, QString::fromUtf16(c.number));
    }
}

TEST(StringUtil, FormatAndNumbers)
{
    EXPECT_EQ(CQrStringUtil::Format(QStringLiteral("대상 목록 ( %d / %d ) %s 100%%"), {3, 10, QStringLiteral("x")}),
              QStringLiteral("대상 목록 ( 3 / 10 ) x 100%"));
    EXPECT_EQ(CQrStringUtil::ToIntLeading(QStringLiteral("-12abc")), -12);
    EXPECT_EQ(CQrStringUtil::ToIntLeading(QStringLiteral("abc")), 0);
    EXPECT_EQ(CQrStringUtil::ToIntLeading(QStringLiteral("+7")), 7);
    EXPECT_EQ(CQrStringUtil::ExtractNumber(QStringLiteral("VARCHAR(100)")), 100);
    EXPECT_EQ(CQrStringUtil::FromIntNoneZero(0), QString());
    QStringList pieces;
    CQrStringUtil::SeparateString(QStringLiteral("a;;b"), u';', pieces);
    EXPECT_EQ(pieces, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
}

TEST(StringUtil, NumbersAtTheEdges)
{
    struct Case
    {
        QString text;
        qint64 extracted;
        int leading;
    };
    const Case cases[] = {
        {u"٣ 길이 12"_qs, 12, 0}, // an Arabic-Indic digit does not start the number
        {u"１２3"_qs, 3, 0},      // nor do full-width digits
        {u"-2147483648"_qs, -2147483648LL, std::numeric_limits<int>::min()},
        {u"99999999999"_qs, 99999999999LL, std::numeric_limits<int>::max()},
        {u"-99999999999"_qs, -99999999999LL, std::numeric_limits<int>::min()},
        {u"x-5"_qs, -5, 0},
        {QString(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQrStringUtil::ExtractNumber(c.text), c.extracted) << c.text.toStdString();
        EXPECT_EQ(CQrStringUtil::ToIntLeading(c.text), c.leading) << c.text.toStdString();
    }
}

TEST(StringUtil, UrisAreShownWithoutTheirPassword)
{
    struct Case
    {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"postgresql://admin:S3cretPW@127.0.0.1:5432/db", "postgresql://admin@127.0.0.1:5432/db"},
        {"termwise: postgresql://admin:S3cretPW@127.0.0.1:1/db: cannot open",
         "termwise: postgresql://admin@127.0.0.1:1/db: cannot open"},
        // '@', '/' and ':' inside the password hide it whole; the port after the host stays
        {"postgres://u:p@ss/w:rd@host:6000/db", "postgres://u@host:6000/db"},
        {"oracle://scott:tiger@db.example:1521/ORCL", "oracle://scott@db.example:1521/ORCL"},
        {"mysql://root:pw@h/m and sqlite:/tmp/a.db", "mysql://root@h/m and sqlite:/tmp/a.db"},
        {"postgresql://u@h/db?sslmode=require&password=S3cretPW", "postgresql://u@h/db?sslmode=require"},
        {"postgresql://u@h/db?password=S3cretPW&sslmode=require", "postgresql://u@h/db?sslmode=require"},
        {"\"postgresql://a:b@h/d\", 'oracle://c:d@t'", "\"postgresql://a@h/d\", 'oracle://c@t'"},
        {"postgresql://admin@127.0.0.1/db", "postgresql://admin@127.0.0.1/db"},
        {"http://host:8080/proposal", "http://host:8080/proposal"},
        {"no uri here: a:b@c", "no uri here: a:b@c"},
        // blanks, no "//", key-value items, quoted values
        {"주소 postgresql://u:ab S3cretPW@h/db의 형식이", "주소 postgresql://u@h/db의 형식이"},
        {"postgresql:u:S3cretPW@h/db: 파일이 없습니다", "postgresql:u@h/db: 파일이 없습니다"},
        {"postgresql:/u:S3cretPW@h/db", "postgresql:/u@h/db"},
        {"host=h password = 'a b\\' c' dbname=d", "host=h password = *** dbname=d"},
        {"FATAL: sslpassword=S3cretPW user=u", "FATAL: sslpassword=*** user=u"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RedactUri(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}
