#pragma once
// Fixed texts of the model sources (DDL scripts and catalogs), shared by the command line and
// the window. %1, %2 ... are filled with QString::arg.
#include <QString>
#include <QStringList>

namespace ModelSourceTexts {

inline const QStringList kHeader = {
    QStringLiteral("테이블"), QStringLiteral("테이블 설명"), QStringLiteral("컬럼"),
    QStringLiteral("속성명"), QStringLiteral("컬럼 설명"),   QStringLiteral("데이터타입"),
    QStringLiteral("길이"),   QStringLiteral("스케일"),      QStringLiteral("분석명")};

inline const QString kReadTitle = QStringLiteral("Termwise Read");
inline const QString kReadScript = QStringLiteral("DDL 스크립트를 읽는 중입니다: %1");
inline const QString kReadCatalog = QStringLiteral("카탈로그를 읽는 중입니다: %1");

inline const QString kNoCreateTable = QStringLiteral("CREATE TABLE 문이 없습니다");
inline const QString kNoColumns = QStringLiteral("읽은 컬럼이 없습니다");
inline const QString kUnreadable = QStringLiteral("%1:%2: 읽을 수 없는 문장을 건너뜁니다 (%3)");
inline const QString kUnknownColumn = QStringLiteral("%1:%2: 없는 컬럼의 설명을 건너뜁니다 (%3)");
inline const QString kUnknownTable = QStringLiteral("%1:%2: 없는 테이블의 문장을 건너뜁니다 (%3)");
inline const QString kUnterminated =
    QStringLiteral("%1:%2: %3이(가) 파일 끝까지 닫히지 않습니다. 그 문장은 건너뛰고 다음 줄부터 읽습니다");
inline const QString kRunComment = QStringLiteral("주석(/*)");
inline const QString kRunString = QStringLiteral("문자열(')");
inline const QString kRunQuotedName = QStringLiteral("따옴표로 묶은 이름");
inline const QString kRunOracleQuote = QStringLiteral("q'' 문자열");
inline const QString kRunDollarQuote = QStringLiteral("$$ 본문");
inline const QString kBadUtf8 = QStringLiteral(
    "%1: %2번째 줄의 바이트 0x%3이(가) UTF-8이 아닙니다. 파일 전체를 UTF-8로 읽고 읽을 수 없는 글자는 �로 둡니다");
inline const QString kReadAsCp949 =
    QStringLiteral("%1: UTF-8이 아니어서(%2번째 줄의 바이트 0x%3) 파일 전체를 CP949로 읽습니다");
inline const QString kNotTheModel = QStringLiteral(
    "임시 테이블과 시스템 스키마(information_schema, mysql, pg_catalog ...)의 테이블 %1개는 모델이 아니어서 "
    "읽지 않았습니다");
inline const QString kCannotOpen = QStringLiteral("파일을 열 수 없습니다: %1");
inline const QString kCancelled = QStringLiteral("읽기를 취소했습니다");
inline const QString kSpillFailed = QStringLiteral("임시 파일에 둔 테이블을 다시 읽지 못했습니다");

inline const QString kUnknownSchema = QStringLiteral("없는 스키마입니다: %1");
inline const QString kNoTables = QStringLiteral("조건에 맞는 테이블이 없습니다 (스키마 %1, 테이블 %2)");
inline const QString kCatalogFailed = QStringLiteral("카탈로그를 읽을 수 없습니다: %1");
inline const QString kConnectionLost = QStringLiteral("읽는 중에 연결이 끊겼습니다: %1");
inline const QString kKeysUnread = QStringLiteral("키 컬럼을 읽지 못해 키를 알 수 없습니다: %1");
inline const QString kServerSilent = QStringLiteral("데이터베이스가 %1초 동안 답하지 않아 읽기를 멈췄습니다 (기다릴 "
                                                    "시간은 환경 변수 TERMWISE_DB_TIMEOUT에 초로 줍니다)");
inline const QString kNoServer = QStringLiteral("Oracle 카탈로그는 이 설치에서 읽을 수 없습니다: %1");
inline const QString kOpenFailed = QStringLiteral("데이터베이스 %1에 연결할 수 없습니다: %2");
inline const QString kNoDriver =
    QStringLiteral("%1 드라이버가 없습니다: Qt SQL 드라이버 플러그인 %1을(를) 설치하세요 (Debian 패키지 %2)");
inline const QString kBadMysqlUri = QStringLiteral("URI의 형식이 mysql://user[:password]@host[:port]/db 가 아닙니다");
inline const QString kNoCurrentSchema = QStringLiteral("현재 스키마가 없습니다");

inline const QString kDdlFilter = QStringLiteral("DDL Files(*.sql)|*.sql|");

} // namespace ModelSourceTexts
