#pragma once
// Names for the string table's resource numbers. The numbers are fixed: translation files
// and the tests refer to them. A new text gets its number in StringTable.cpp and its name here.

namespace tamrel::str {

// Buttons, titles and captions.
inline constexpr int kCancel = 18639;
inline constexpr int kSelectDefaultTablespace = 21503;   // wizard page caption
inline constexpr int kSelectTemporaryTablespace = 21504; // wizard page caption
inline constexpr int kFinish = 21506;
inline constexpr int kDefaultTablespacePrompt = 21515;
inline constexpr int kTemporaryTablespacePrompt = 21516;
inline constexpr int kNext = 21520;
inline constexpr int kBack = 21521;
inline constexpr int kAppTitle = 21534;

// Field and column titles.
inline constexpr int kHostName = 21513;
inline constexpr int kDbName = 21514;
inline constexpr int kTnsName = 21522;
inline constexpr int kUserName = 21523;
inline constexpr int kAuthenticationMode = 21524;
inline constexpr int kDefaultTablespace = 21525;
inline constexpr int kTemporaryTablespace = 21526;
inline constexpr int kContainer = 21586;
inline constexpr int kNonCdb = 21587;
inline constexpr int kCdbRoot = 21588;

// Results and progress.
inline constexpr int kFinishedSuccessfully = 21505;
inline constexpr int kConnecting = 21507;
inline constexpr int kSuccess = 21527;
inline constexpr int kFail = 21528;
inline constexpr int kProcessing = 21541;

// The list window's Verify command and the wizard's checks before installing.
inline constexpr int kVerify = 21589;
inline constexpr int kVerifying = 21590;
inline constexpr int kStateCurrent = 21591;
inline constexpr int kStateOutdated = 21592;
inline constexpr int kStateIncomplete = 21593;
inline constexpr int kStateInvalidObjects = 21594;
inline constexpr int kStateNotInstalled = 21595;
inline constexpr int kStateUnreachable = 21596;
inline constexpr int kBeforeInstalling = 21597;
inline constexpr int kNoProblemsFound = 21598;
inline constexpr int kFindingProblem = 21599;
inline constexpr int kFindingWarning = 21600;
inline constexpr int kFindingNote = 21601;
inline constexpr int kFreeSpace = 21602;
// The list window's Repair command.
inline constexpr int kRepair = 21607;
inline constexpr int kRepairing = 21608;
inline constexpr int kRepaired = 21609;
inline constexpr int kInstallationNeeded = 21610;
// What an upgrade costs, asked before it starts.
inline constexpr int kUpgradeLosesRows = 21611;
inline constexpr int kUpgradeLostTableRows = 21612;
inline constexpr int kUpgradeRowsUncounted = 21613;
inline constexpr int kUpgradeLosesNoRows = 21614;
inline constexpr int kBatchLosesRows = 21615;
inline constexpr int kBatchOnlyWhereNeeded = 21616;
inline constexpr int kUnchanged = 21617;
// The sandbox when nobody asked for it.
inline constexpr int kSandboxByDefault = 21618;
inline constexpr int kAskBatchOnSandbox = 21619;
inline constexpr int kPdbMounted = 21650;
inline constexpr int kCreatingTablespace = 21545;
inline constexpr int kAbortedByUser = 21550;
inline constexpr int kCreatingUser = 21553;
inline constexpr int kCreatingTables = 21557;
inline constexpr int kCreatingViews = 21558;
inline constexpr int kCreatingPlsqlObjects = 21559;
inline constexpr int kCreatingVersionInfo = 21560;
inline constexpr int kUpdatingRole = 21562;
inline constexpr int kCreatingRole = 21563;
inline constexpr int kCreatingSysViews = 21565;
inline constexpr int kPublishingSysPackages = 21567;
inline constexpr int kError = 21572;
inline constexpr int kFailed = 21573;

// Instructions.
inline constexpr int kInputPassword = 21508;
inline constexpr int kSysdbaNote = 21529;
inline constexpr int kLogonAsSys = 21530;
inline constexpr int kEnterPasswordAndService = 21531;
inline constexpr int kDatafilePathNotAbsolute = 21548;
inline constexpr int kDatafileNameRequired = 21603;
inline constexpr int kDatafileOutsidePathPrefix = 21604;
inline constexpr int kDiskGroupMissing = 21605;
inline constexpr int kManagedDatafileHint = 21606; // placeholder of an empty data file field

// Questions.
inline constexpr int kAskUpgrade = 21511;
inline constexpr int kAskUpgradeOrReconfigure = 21512;
inline constexpr int kAskDeleteConfiguration = 21535;
inline constexpr int kAskBatchUpgrade = 21539;
inline constexpr int kAskContinueInstallation = 21574;

// Failures.
inline constexpr int kThreadCreationFailed = 21500;
inline constexpr int kInstallationFailed = 21501;
inline constexpr int kConnectionFailure = 21509;
inline constexpr int kOracleVersionTooLow = 21510;
inline constexpr int kDeleteConfigurationFailed = 21536;
inline constexpr int kFileOpenError = 21537;
inline constexpr int kCannotConnectToDbms = 21538;
inline constexpr int kFailedToCreateThread = 21540;
inline constexpr int kFileCreationError = 21542;
inline constexpr int kFileWriteError = 21543;
inline constexpr int kCreateTablespaceFailed = 21544;
inline constexpr int kCannotCreateObjectOnTablespace = 21546;
inline constexpr int kDatafileAlreadyMember = 21547;
inline constexpr int kConnectionNotEstablished = 21549;
inline constexpr int kMonitoringRoleMissing = 21551;
inline constexpr int kCreateUserFailed = 21552;
inline constexpr int kCreateSystemViewFailed = 21554;
inline constexpr int kCreateSystemPackagesFailed = 21555;
inline constexpr int kCannotConnectAs = 21556;
inline constexpr int kRoleFileMissing = 21561;
inline constexpr int kSysViewFileMissing = 21564;
inline constexpr int kSysPackageFileMissing = 21566;
inline constexpr int kCannotAllocateMemory = 21568;
inline constexpr int kTableFileMissing = 21569;
inline constexpr int kCannotOpenCatalogFile = 21570;
inline constexpr int kErrorCreatingTable = 21571;
inline constexpr int kViewFileMissing = 21575;
inline constexpr int kViewFileUnreadable = 21576;
inline constexpr int kErrorDroppingTable = 21577;
inline constexpr int kCannotContinueInstallation = 21578;
inline constexpr int kErrorGrantingTable = 21579;
inline constexpr int kVersionTableLocked = 21580;
inline constexpr int kPlsqlFileMissing = 21581;
inline constexpr int kPlsqlFileUnreadable = 21582;
inline constexpr int kErrorUpdatingTable = 21583;
inline constexpr int kCdbRootWithOpenPdbs = 21584;
inline constexpr int kCdbRootNoOpenPdb = 21585;

} // namespace tamrel::str
