<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en">
<context>
    <name>StringTable</name>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Thread creation failed.</source>
        <translation>스레드를 만들지 못했습니다.</translation>
    </message>
    <message>
        <source>Installation failed.</source>
        <translation>설치에 실패했습니다.</translation>
    </message>
    <message>
        <source>Select DEFAULT TABLESPACE to Install Catalog</source>
        <translation>카탈로그를 설치할 DEFAULT TABLESPACE 선택</translation>
    </message>
    <message>
        <source>Select TEMPORARY TABLESPACE for user Tamrel</source>
        <translation>Tamrel 사용자의 TEMPORARY TABLESPACE 선택</translation>
    </message>
    <message>
        <source>Finished Successfully.</source>
        <translation>성공적으로 완료했습니다.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>마침</translation>
    </message>
    <message>
        <source>Connecting ...</source>
        <translation>연결하는 중 ...</translation>
    </message>
    <message>
        <source>Input password.</source>
        <translation>암호를 입력하십시오.</translation>
    </message>
    <message>
        <source>Connection failure.</source>
        <translation>연결하지 못했습니다.</translation>
    </message>
    <message>
        <source>Oracle version is too low.</source>
        <translation>Oracle 버전이 너무 낮습니다.</translation>
    </message>
    <message>
        <source>Tamrel Catalog is already configured for this database.

Do you want to upgrade?</source>
        <translation>이 데이터베이스에는 Tamrel 카탈로그가 이미 구성되어 있습니다.

업그레이드하시겠습니까?</translation>
    </message>
    <message>
        <source>Tamrel Catalog is already configured for this database with version %s.

Do you want to upgrade or reconfigure?</source>
        <translation>이 데이터베이스에는 Tamrel 카탈로그 버전 %s이(가) 이미 구성되어 있습니다.

업그레이드 또는 재구성하시겠습니까?</translation>
    </message>
    <message>
        <source>Host Name</source>
        <translation>호스트 이름</translation>
    </message>
    <message>
        <source>DB Name</source>
        <translation>DB 이름</translation>
    </message>
    <message>
        <source>Select DEFAULT tablespace for tamrel schema,</source>
        <translation>tamrel 스키마의 DEFAULT 테이블스페이스를 선택하십시오.</translation>
    </message>
    <message>
        <source>Select TEMPORARY tablespace for tamrel schema,</source>
        <translation>tamrel 스키마의 TEMPORARY 테이블스페이스를 선택하십시오.</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>다음(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>이전(&amp;B)</translation>
    </message>
    <message>
        <source>TNS Name</source>
        <translation>TNS 이름</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>사용자 이름</translation>
    </message>
    <message>
        <source>Authentication Mode</source>
        <translation>인증 모드</translation>
    </message>
    <message>
        <source>Default Tablespace</source>
        <translation>기본 테이블스페이스</translation>
    </message>
    <message>
        <source>Temporary Tablespace</source>
        <translation>임시 테이블스페이스</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>성공</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>실패</translation>
    </message>
    <message>
        <source>NOTE: If you are using Oracle 9i or higher server and you want to connect to the database as user 'SYS', usually you must select 'SYSDBA' from the field labeled 'Authentication Mode'.

Usually, if O7_DICTIONARY_ACCESSABILITY=TRUE(typically, it was upgraded from version 8.X) in initSID.ora or spfileSID.ora file, use '&lt;DEFAULT&gt;', else use 'SYSDBA'.</source>
        <translation>참고: Oracle 9i 이상 서버에 'SYS' 사용자로 연결하려면 보통 '인증 모드' 항목에서 'SYSDBA'를 선택해야 합니다.

initSID.ora 또는 spfileSID.ora 파일에 O7_DICTIONARY_ACCESSABILITY=TRUE(보통 8.X 버전에서 업그레이드한 경우)이면 '&lt;DEFAULT&gt;'를, 그렇지 않으면 'SYSDBA'를 사용하십시오.</translation>
    </message>
    <message>
        <source>To Install Tamrel for ORACLE DBA Edition, you must logon as user 'SYS'.</source>
        <translation>ORACLE DBA Edition용 Tamrel을 설치하려면 'SYS' 사용자로 로그온해야 합니다.</translation>
    </message>
    <message>
        <source>Enter Password and Service Name for target system.</source>
        <translation>대상 시스템의 암호와 서비스 이름을 입력하십시오.</translation>
    </message>
    <message>
        <source>Tamrel Configuration Admin</source>
        <translation>Tamrel 구성 관리자</translation>
    </message>
    <message>
        <source>Do you want to delete configuration information for TNS Name  %s ?</source>
        <translation>TNS 이름  %s 의 구성 정보를 삭제하시겠습니까?</translation>
    </message>
    <message>
        <source>Failed to delete configuration information.</source>
        <translation>구성 정보를 삭제하지 못했습니다.</translation>
    </message>
    <message>
        <source>File open error.</source>
        <translation>파일 열기 오류.</translation>
    </message>
    <message>
        <source>Cannot connect to DBMS</source>
        <translation>DBMS에 연결할 수 없습니다</translation>
    </message>
    <message>
        <source>
Batch Configuration will upgrade tamrel catalogs on all checked server entries in 'Configuration List'.
Continue?</source>
        <translation>
일괄 구성은 '구성 목록'에서 선택한 모든 서버 항목의 tamrel 카탈로그를 업그레이드합니다.
계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Failed to create thread.</source>
        <translation>스레드를 만들지 못했습니다.</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>처리 중...</translation>
    </message>
    <message>
        <source>File creation error.</source>
        <translation>파일 생성 오류.</translation>
    </message>
    <message>
        <source>File write error.</source>
        <translation>파일 쓰기 오류.</translation>
    </message>
    <message>
        <source>Failed to create tablespace '%s'</source>
        <translation>테이블스페이스 '%s'을(를) 만들지 못했습니다</translation>
    </message>
    <message>
        <source>Creating tablespace '%s'</source>
        <translation>테이블스페이스 '%s' 만드는 중</translation>
    </message>
    <message>
        <source>Cannot create object on tablespace '%s'</source>
        <translation>테이블스페이스 '%s'에 개체를 만들 수 없습니다</translation>
    </message>
    <message>
        <source>Datafile is already member of database.</source>
        <translation>데이터 파일이 이미 데이터베이스에 속해 있습니다.</translation>
    </message>
    <message>
        <source>Specify absolute(full) path for datafile.</source>
        <translation>데이터 파일의 절대(전체) 경로를 지정하십시오.</translation>
    </message>
    <message>
        <source>Connection is not established.</source>
        <translation>연결이 설정되지 않았습니다.</translation>
    </message>
    <message>
        <source>Aborted by user</source>
        <translation>사용자가 중단함</translation>
    </message>
    <message>
        <source>Not exist 'tamrel_monitoring_role' role.</source>
        <translation>'tamrel_monitoring_role' 역할이 없습니다.</translation>
    </message>
    <message>
        <source>Failed to create user.</source>
        <translation>사용자를 만들지 못했습니다.</translation>
    </message>
    <message>
        <source>Creating 'TAMREL' user...</source>
        <translation>'TAMREL' 사용자 만드는 중...</translation>
    </message>
    <message>
        <source>Failed to create system view.</source>
        <translation>시스템 뷰를 만들지 못했습니다.</translation>
    </message>
    <message>
        <source>Failed to create system packages.</source>
        <translation>시스템 패키지를 만들지 못했습니다.</translation>
    </message>
    <message>
        <source>Cannot connect to DBMS as '%s' 

</source>
        <translation>'%s'(으)로 DBMS에 연결할 수 없습니다 

</translation>
    </message>
    <message>
        <source>Creating required tables...</source>
        <translation>필요한 테이블 만드는 중...</translation>
    </message>
    <message>
        <source>Creating required views...</source>
        <translation>필요한 뷰 만드는 중...</translation>
    </message>
    <message>
        <source>Creating required PL/SQL objects...</source>
        <translation>필요한 PL/SQL 개체 만드는 중...</translation>
    </message>
    <message>
        <source>Creating version information...</source>
        <translation>버전 정보 만드는 중...</translation>
    </message>
    <message>
        <source>Monitoring role definition file does not exist.</source>
        <translation>모니터링 역할 정의 파일이 없습니다.</translation>
    </message>
    <message>
        <source>Updating role '%s'</source>
        <translation>역할 '%s' 갱신 중</translation>
    </message>
    <message>
        <source>Creating role '%s'</source>
        <translation>역할 '%s' 만드는 중</translation>
    </message>
    <message>
        <source>SysView definition file does not exist.</source>
        <translation>SysView 정의 파일이 없습니다.</translation>
    </message>
    <message>
        <source>Creating sysviews...</source>
        <translation>시스템 뷰 만드는 중...</translation>
    </message>
    <message>
        <source>SysPackage definition file does not exist.</source>
        <translation>SysPackage 정의 파일이 없습니다.</translation>
    </message>
    <message>
        <source>Publishing SysPackages</source>
        <translation>시스템 패키지 공개 중</translation>
    </message>
    <message>
        <source>Cannot allocate memory.</source>
        <translation>메모리를 할당할 수 없습니다.</translation>
    </message>
    <message>
        <source>TABLE definition file does not exist.</source>
        <translation>TABLE 정의 파일이 없습니다.</translation>
    </message>
    <message>
        <source>Cannot open catalog file '%s'</source>
        <translation>카탈로그 파일 '%s'을(를) 열 수 없습니다</translation>
    </message>
    <message>
        <source>Error while creating TABLE '%s'</source>
        <translation>TABLE '%s' 만드는 중 오류</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>실패함</translation>
    </message>
    <message>
        <source>Continue installation?</source>
        <translation>설치를 계속하시겠습니까?</translation>
    </message>
    <message>
        <source>VIEW definition file does not exist.</source>
        <translation>VIEW 정의 파일이 없습니다.</translation>
    </message>
    <message>
        <source>Cannot read to VIEW definition file.</source>
        <translation>VIEW 정의 파일을 읽을 수 없습니다.</translation>
    </message>
    <message>
        <source>Error while dropping TABLE '%s'</source>
        <translation>TABLE '%s' 삭제 중 오류</translation>
    </message>
    <message>
        <source>Cannot continue installation.</source>
        <translation>설치를 계속할 수 없습니다.</translation>
    </message>
    <message>
        <source>Error while granting TABLE '%s' to PUBLIC</source>
        <translation>TABLE '%s'을(를) PUBLIC에 권한 부여하는 중 오류</translation>
    </message>
    <message>
        <source>Catalog version table is locked by another user.</source>
        <translation>다른 사용자가 카탈로그 버전 테이블을 잠갔습니다.</translation>
    </message>
    <message>
        <source>PL/SQL definition file does not exist.</source>
        <translation>PL/SQL 정의 파일이 없습니다.</translation>
    </message>
    <message>
        <source>Cannot read to PL/SQL definition file.</source>
        <translation>PL/SQL 정의 파일을 읽을 수 없습니다.</translation>
    </message>
    <message>
        <source>Error while updating TABLE '%s'</source>
        <translation>TABLE '%s' 갱신 중 오류</translation>
    </message>
    <message>
        <source>This database is the root (CDB$ROOT) of a container database: the catalog cannot be installed there.

Open pluggable databases: %s

Connect to one of them through its own service.</source>
        <translation>이 데이터베이스는 컨테이너 데이터베이스의 루트(CDB$ROOT)이므로 카탈로그를 설치할 수 없습니다.

열려 있는 플러그인 가능 데이터베이스: %s

그중 하나에 해당 서비스를 통해 연결하십시오.</translation>
    </message>
    <message>
        <source>This database is the root (CDB$ROOT) of a container database: the catalog cannot be installed there, and none of its pluggable databases is open.

Open one (ALTER PLUGGABLE DATABASE name OPEN) and connect to it through its own service.</source>
        <translation>이 데이터베이스는 컨테이너 데이터베이스의 루트(CDB$ROOT)이므로 카탈로그를 설치할 수 없으며, 열려 있는 플러그인 가능 데이터베이스가 없습니다.

하나를 열고(ALTER PLUGGABLE DATABASE name OPEN) 해당 서비스를 통해 연결하십시오.</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>컨테이너</translation>
    </message>
    <message>
        <source>non-CDB</source>
        <translation>비CDB</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>검증</translation>
    </message>
    <message>
        <source>Verifying ...</source>
        <translation>검증 중 ...</translation>
    </message>
    <message>
        <source>Current %s</source>
        <translation>최신 %s</translation>
    </message>
    <message>
        <source>Outdated</source>
        <translation>이전 버전</translation>
    </message>
    <message>
        <source>Incomplete</source>
        <translation>불완전</translation>
    </message>
    <message>
        <source>Invalid objects</source>
        <translation>잘못된 객체</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>설치되지 않음</translation>
    </message>
    <message>
        <source>Unreachable</source>
        <translation>연결할 수 없음</translation>
    </message>
    <message>
        <source>Before installing:</source>
        <translation>설치 전 점검:</translation>
    </message>
    <message>
        <source>No problems found.</source>
        <translation>문제가 없습니다.</translation>
    </message>
    <message>
        <source>Problem: %s</source>
        <translation>문제: %s</translation>
    </message>
    <message>
        <source>Warning: %s</source>
        <translation>경고: %s</translation>
    </message>
    <message>
        <source>Note: %s</source>
        <translation>참고: %s</translation>
    </message>
    <message>
        <source>%s free</source>
        <translation>%s 남음</translation>
    </message>
    <message>
        <source>This database does not name data files itself (DB_CREATE_FILE_DEST is not set): specify the data file of the new tablespace.</source>
        <translation>이 데이터베이스는 데이터 파일 이름을 스스로 정하지 않습니다(DB_CREATE_FILE_DEST가 설정되지 않음). 새 테이블스페이스의 데이터 파일을 지정하십시오.</translation>
    </message>
    <message>
        <source>The data file '%s' lies outside '%s', the PATH_PREFIX of this pluggable database: the database refuses it.</source>
        <translation>데이터 파일 '%s'은(는) 이 플러그인 데이터베이스의 PATH_PREFIX인 '%s' 밖에 있으므로 데이터베이스가 거부합니다.</translation>
    </message>
    <message>
        <source>The database has no ASM disk group '%s'.</source>
        <translation>데이터베이스에 ASM 디스크 그룹 '%s'이(가) 없습니다.</translation>
    </message>
    <message>
        <source>empty: the database names the file (Oracle-managed files)</source>
        <translation>비워 두면 데이터베이스가 파일 이름을 정합니다(Oracle 관리 파일)</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>복구</translation>
    </message>
    <message>
        <source>Repairing ...</source>
        <translation>복구 중 ...</translation>
    </message>
    <message>
        <source>Repaired</source>
        <translation>복구됨</translation>
    </message>
    <message>
        <source>Installation needed</source>
        <translation>설치 필요</translation>
    </message>
    <message>
        <source>An upgrade drops and creates again every catalog table but the option tables. These tables lose their rows:</source>
        <translation>업그레이드는 옵션 테이블을 제외한 모든 카탈로그 테이블을 삭제한 뒤 다시 만듭니다. 다음 테이블의 행이 사라집니다:</translation>
    </message>
    <message>
        <source>%s: %s rows</source>
        <translation>%s: %s행</translation>
    </message>
    <message>
        <source>%s: rows could not be counted</source>
        <translation>%s: 행 수를 셀 수 없음</translation>
    </message>
    <message>
        <source>An upgrade drops and creates again every catalog table but the option tables; none of them holds rows now.</source>
        <translation>업그레이드는 옵션 테이블을 제외한 모든 카탈로그 테이블을 삭제한 뒤 다시 만듭니다. 지금은 행이 있는 테이블이 없습니다.</translation>
    </message>
    <message>
        <source>Every database upgraded loses the rows of its catalog tables (all but the option tables): %s.</source>
        <translation>업그레이드하는 모든 데이터베이스에서 카탈로그 테이블(옵션 테이블 제외)의 행이 사라집니다: %s.</translation>
    </message>
    <message>
        <source>Only the databases that need it (a current catalog is left alone)</source>
        <translation>필요한 데이터베이스만 (최신 카탈로그는 그대로 둠)</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>변경 없음</translation>
    </message>
    <message>
        <source>Simulated databases: %s</source>
        <translation>시뮬레이션 데이터베이스: %s</translation>
    </message>
    <message>
        <source>This program works on its built-in sandbox of simulated databases, not on the databases of the list:

%s

Run the batch configuration on the simulated databases?</source>
        <translation>이 프로그램은 목록의 데이터베이스가 아니라 내장 샌드박스의 시뮬레이션 데이터베이스에서 작업합니다:

%s

시뮬레이션 데이터베이스에서 일괄 구성을 실행하시겠습니까?</translation>
    </message>
    <message>
        <source>CDB root (CDB$ROOT)</source>
        <translation>CDB 루트(CDB$ROOT)</translation>
    </message>
    <message>
        <source>The pluggable database %s is mounted but not open: the catalog can be neither installed nor read there.

Open it (ALTER PLUGGABLE DATABASE OPEN, connected to it AS SYSDBA) and connect again.</source>
        <translation>플러그인 가능 데이터베이스 %s이(가) 마운트되었지만 열려 있지 않으므로 카탈로그를 설치하거나 읽을 수 없습니다.

데이터베이스를 열고(SYSDBA로 연결하여 ALTER PLUGGABLE DATABASE OPEN) 다시 연결하십시오.</translation>
    </message>
</context>
<context>
    <name>Dialog21103</name>
    <message>
        <source>Tamrel Configuration Admin</source>
        <translation>Tamrel 구성 관리자</translation>
    </message>
    <message>
        <source>Configuration List</source>
        <translation>구성 목록</translation>
    </message>
    <message>
        <source>New</source>
        <translation>새로 만들기</translation>
    </message>
    <message>
        <source>Reconfigure</source>
        <translation>재구성</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>검증</translation>
    </message>
    <message>
        <source>Compares each checked database's catalog with the one this program ships</source>
        <translation>선택한 각 데이터베이스의 카탈로그를 이 프로그램이 제공하는 카탈로그와 비교합니다</translation>
    </message>
    <message>
        <source>Batch Configuration</source>
        <translation>일괄 구성</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>취소(&amp;C)</translation>
    </message>
    <message>
        <source>Configuration Process</source>
        <translation>구성 진행</translation>
    </message>
    <message>
        <source>Phase :</source>
        <translation>단계 :</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
</context>
<context>
    <name>CConfigAdminDlg</name>
    <message>
        <source>A batch configuration is running. Press Cancel and wait until it has stopped before closing the window.</source>
        <translation>일괄 구성이 실행 중입니다. 창을 닫기 전에 취소를 누르고 실행이 멈출 때까지 기다리십시오.</translation>
    </message>
    <message>
        <source>A batch configuration is running. Entries cannot be removed until it has stopped.</source>
        <translation>일괄 구성이 실행 중입니다. 실행이 멈출 때까지 항목을 제거할 수 없습니다.</translation>
    </message>
    <message>
        <source>A verification is running. Press Cancel and wait until it has stopped before closing the window.</source>
        <translation>검증이 실행 중입니다. 창을 닫기 전에 취소를 누르고 실행이 멈출 때까지 기다리십시오.</translation>
    </message>
    <message>
        <source>A verification is running. Entries cannot be removed until it has stopped.</source>
        <translation>검증이 실행 중입니다. 실행이 멈출 때까지 항목을 제거할 수 없습니다.</translation>
    </message>
</context>
<context>
    <name>Dialog21100</name>
    <message>
        <source>Tamrel Configuration Admin</source>
        <translation>Tamrel 구성 관리자</translation>
    </message>
    <message>
        <source>Tamrel for ORACLE is an Application Development  &amp; Performance Management Tool.</source>
        <translation>Tamrel for ORACLE은 애플리케이션 개발 및 성능 관리 도구입니다.</translation>
    </message>
    <message>
        <source>This Wizard will configure server-side environment for Tamrel.</source>
        <translation>이 마법사는 Tamrel의 서버 측 환경을 구성합니다.</translation>
    </message>
</context>
<context>
    <name>Dialog21104</name>
    <message>
        <source>Connect to DBMS</source>
        <translation>DBMS에 연결</translation>
    </message>
    <message>
        <source>To Install Tamrel, you must logon as user with DBA privilege.</source>
        <translation>Tamrel을 설치하려면 DBA 권한이 있는 사용자로 로그온해야 합니다.</translation>
    </message>
    <message>
        <source>Enter UserName, Password and Service Name for target system.</source>
        <translation>대상 시스템의 사용자 이름, 암호, 서비스 이름을 입력하십시오.</translation>
    </message>
    <message>
        <source>&amp;UserName:</source>
        <translation>사용자 이름(&amp;U):</translation>
    </message>
    <message>
        <source>&amp;Authentication Mode</source>
        <translation>인증 모드(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>암호(&amp;P):</translation>
    </message>
    <message>
        <source>&amp;TNS Name:</source>
        <translation>TNS 이름(&amp;T):</translation>
    </message>
    <message>
        <source>&amp;Wallet (/@service)</source>
        <translation>월렛(&amp;W) (/@서비스)</translation>
    </message>
    <message>
        <source>Log on as /@service: the Oracle client's wallet names the account and holds its password; none is typed or stored.</source>
        <translation>/@서비스로 로그온합니다. Oracle 클라이언트의 월렛이 계정과 암호를 제공하므로 암호를 입력하거나 저장하지 않습니다.</translation>
    </message>
    <message>
        <source>Connecting ......</source>
        <translation>연결하는 중 ......</translation>
    </message>
</context>
<context>
    <name>Dialog21105</name>
    <message>
        <source>Install Tamrel</source>
        <translation>Tamrel 설치</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>시작(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>취소(&amp;C)</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>단계</translation>
    </message>
</context>
<context>
    <name>Dialog21106</name>
    <message>
        <source>Select Tablespace to Install Catalog</source>
        <translation>카탈로그를 설치할 테이블스페이스 선택</translation>
    </message>
    <message>
        <source>Select &amp;Tablespace to install catalog data,</source>
        <translation>카탈로그 데이터를 설치할 테이블스페이스(&amp;T)를 선택하거나,</translation>
    </message>
    <message>
        <source>or enter new tablespace name to create new one.</source>
        <translation>새로 만들 테이블스페이스 이름을 입력하십시오.</translation>
    </message>
    <message>
        <source>Enter Data&amp;file for new Tablespace(Absolute Path)</source>
        <translation>새 테이블스페이스의 데이터 파일(&amp;F) 입력(절대 경로)</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>크기(&amp;S):</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>새로 고침(&amp;R)</translation>
    </message>
</context>
<context>
    <name>Dialog21107</name>
    <message>
        <source>DBMS Information</source>
        <translation>DBMS 정보</translation>
    </message>
</context>
<context>
    <name>CWizardSheet</name>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; 뒤로(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>다음(&amp;N) &gt;</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>마침</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>CInstallDlg</name>
    <message>
        <source>%1 is too long: at most 39 bytes can be stored.</source>
        <translation>%1이(가) 너무 깁니다. 최대 39바이트까지 저장할 수 있습니다.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>암호</translation>
    </message>
    <message>
        <source>The connect string %1 is %2 bytes long, but at most 39 bytes can be stored. Give it a shorter net service name in tnsnames.ora and use that name instead.</source>
        <translation>연결 문자열 %1의 길이는 %2바이트이지만 최대 39바이트까지 저장할 수 있습니다. tnsnames.ora에 더 짧은 넷 서비스 이름을 지정하고 그 이름을 대신 사용하십시오.</translation>
    </message>
    <message>
        <source>The installation is still running. Press Cancel on the page and wait until it has stopped.</source>
        <translation>설치가 아직 실행 중입니다. 페이지의 취소를 누르고 실행이 멈출 때까지 기다리십시오.</translation>
    </message>
</context>
<context>
    <name>CClientReportDlg</name>
    <message>
        <source>Oracle Client</source>
        <translation>Oracle 클라이언트</translation>
    </message>
    <message>
        <source>Nothing stops a run with this setup.</source>
        <translation>이 설정으로 실행하는 데 문제가 없습니다.</translation>
    </message>
    <message>
        <source>A run would fail with this setup: see the problems below.</source>
        <translation>이 설정으로는 실행이 실패합니다. 아래의 문제를 확인하십시오.</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>복사(&amp;C)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>도움말(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Oracle Client...</source>
        <translation>Oracle 클라이언트(&amp;O)...</translation>
    </message>
</context>
<context>
    <name>CConfigAdminApp</name>
    <message>
        <source>The Oracle client cannot be used, so no database can be reached. Help &gt; Oracle Client shows the whole setup.</source>
        <translation>Oracle 클라이언트를 사용할 수 없으므로 어떤 데이터베이스에도 연결할 수 없습니다. 도움말 &gt; Oracle 클라이언트에서 전체 설정을 볼 수 있습니다.</translation>
    </message>
</context>
</TS>
