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
inline const QString kUnterminated = QStringLiteral("%1:%2: 끝나지 않은 문자열이나 설명이 파일 끝까지 이어집니다");
inline const QString kCannotOpen = QStringLiteral("파일을 열 수 없습니다: %1");
inline const QString kCancelled = QStringLiteral("읽기를 취소했습니다");

inline const QString kUnknownSchema = QStringLiteral("없는 스키마입니다: %1");
inline const QString kNoTables = QStringLiteral("조건에 맞는 테이블이 없습니다 (스키마 %1, 테이블 %2)");
inline const QString kCatalogFailed = QStringLiteral("카탈로그를 읽을 수 없습니다: %1");
inline const QString kConnectionLost = QStringLiteral("읽는 중에 연결이 끊겼습니다: %1");
inline const QString kNoServer = QStringLiteral("Oracle 카탈로그는 이 설치에서 읽을 수 없습니다: %1");
inline const QString kOpenFailed = QStringLiteral("데이터베이스 %1에 연결할 수 없습니다: %2");
inline const QString kNoDriver =
    QStringLiteral("%1 드라이버가 없습니다: Qt SQL 드라이버 플러그인 %1을(를) 설치하세요 (Debian 패키지 %2)");
inline const QString kBadMysqlUri = QStringLiteral("URI의 형식이 mysql://user[:password]@host[:port]/db 가 아닙니다");
inline const QString kNoCurrentSchema = QStringLiteral("현재 스키마가 없습니다");

inline const QString kDdlFilter = QStringLiteral("DDL Files(*.sql)|*.sql|");

} // namespace ModelSourceTexts
