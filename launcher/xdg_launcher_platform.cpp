/*
 * Implements the launcher's system layer with small settings files and posix_spawn. The language
 * value and the product records are read through openSettings, which treats an unusable file as
 * absent. Both ways of starting something, openDocument and startDetached, end in spawnDetached,
 * which returns 0 or an errno value; openDocument translates that into shell error numbers, while
 * startDetached passes it on as it is. Nothing is cached, so each query sees the files as they are
 * at that moment.
 */
#include "launcher/xdg_launcher_platform.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>

#include <cerrno>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/paths/paths.h"
#include "platform/registry/language_value.h"

extern char** environ;

namespace {

// Both files are a few lines; anything larger is not ours.
constexpr qint64 kMaxSettingsBytes = 64 * 1024;
constexpr int kFirstInheritableToClose = 3;
// Has to stay above kShellErrorLimit (32) to count as success.
constexpr int kOpenedOk = 42;

// Shell error numbers reported for a failed open.
constexpr int kShellFileNotFound = 2;
constexpr int kShellPathNotFound = 3;
constexpr int kShellAccessDenied = 5;
constexpr int kShellOutOfMemory = 8;
constexpr int kShellBadFormat = 11;
constexpr int kShellNoAssociation = 31;

// QSettings reads whole files; keep it to small regular ones.
std::unique_ptr<QSettings> openSettings(const QString& file) {
  const QFileInfo info(file);
  // False for a missing file and for a folder or device as well, so callers get the same null for
  // all of them.
  if (!info.isFile()) return nullptr;
  if (info.size() > kMaxSettingsBytes) {
    qDebug().noquote() << "Ignoring" << file << ": larger than" << kMaxSettingsBytes << "bytes";
    return nullptr;
  }
  auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
  if (settings->status() != QSettings::NoError) {
    qDebug().noquote() << "Ignoring" << file << ": not a readable settings file";
    return nullptr;
  }
  return settings;
}

// Pairs the init and destroy calls, so every return from spawnDetached releases both objects.
// Copying is off because two copies would destroy the same data twice.
struct SpawnAttributes {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  SpawnAttributes() {
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
  }
  ~SpawnAttributes() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

// Starts the program in a session of its own, with default signal handling and
// nothing open but 0-2, and reaps it when it ends so no zombie stays behind.
int spawnDetached(const QStringList& argv, const QString& directory, bool searchPath) {
  std::vector<std::string> storage;
  storage.reserve(argv.size());
  for (const QString& arg : argv) storage.push_back(QFile::encodeName(arg).toStdString());
  // The pointers refer to the strings' own buffers, so they are taken only after storage is
  // complete and storage must stay unchanged until the spawn. The closing null ends the argument
  // list.
  std::vector<char*> args;
  for (std::string& arg : storage) args.push_back(arg.data());
  args.push_back(nullptr);
  const std::string folder = QFile::encodeName(directory).toStdString();

  SpawnAttributes spawn;
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  // Blocked and ignored signals would otherwise carry over into the new program. The mask and the
  // defaults take effect only through the matching flags set below.
  posix_spawnattr_setsigmask(&spawn.attr, &none);
  posix_spawnattr_setsigdefault(&spawn.attr, &all);
  posix_spawnattr_setflags(&spawn.attr,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // The change of folder happens in the child, so the launcher's own current folder stays put. A
  // relative program path containing a slash is therefore looked up from the new folder.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&spawn.actions, folder.c_str());
  posix_spawn_file_actions_addclosefrom_np(&spawn.actions, kFirstInheritableToClose);

  pid_t pid = 0;
  const int result = searchPath
                         ? posix_spawnp(&pid, args[0], &spawn.actions, &spawn.attr, args.data(), environ)
                         : posix_spawn(&pid, args[0], &spawn.actions, &spawn.attr, args.data(), environ);
  // posix_spawn returns the error number itself and does not report through errno.
  if (result != 0) return result;
  // The thread holds its own copy of pid and may outlive this call. waitpid is repeated only when
  // a signal interrupts it, and the exit status is dropped. If the launcher quits first, the
  // system's init process takes over the reaping.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

// openDocument has checked the document before spawning, so ENOENT does not mean the document is
// missing and is reported as a missing association. Other codes give 0, which still lies in the
// error range.
int shellErrorForErrno(int error) {
  switch (error) {
    case ENOENT: return kShellNoAssociation;
    case EACCES:
    case EPERM: return kShellAccessDenied;
    case ENOMEM:
    case EAGAIN: return kShellOutOfMemory;
    case ENOEXEC: return kShellBadFormat;
    default: return 0;
  }
}

}  // namespace

QString XdgLauncherPlatform::productsFolder() {
  return QFile::decodeName(Platform::UserDataFolder().c_str()) + QStringLiteral("/Zendrik/VeloraZolt/products");
}

QStringList XdgLauncherPlatform::languageFiles() {
  // The game's own list, so both always read the same file.
  QStringList files;
  for (const std::string& file : Platform::LanguageFiles()) files << QFile::decodeName(file.c_str());
  return files;
}

std::optional<QString> XdgLauncherPlatform::languageValue() const {
  for (const QString& file : languageFiles()) {
    const auto settings = openSettings(file);
    // A file without the key passes the search on to the next one, but a key with an empty value
    // ends it.
    if (!settings || !settings->contains(QStringLiteral("language"))) continue;
    // A list or other non-text value reads as empty, which is not a number.
    return settings->value(QStringLiteral("language")).toString();
  }
  return std::nullopt;
}

int XdgLauncherPlatform::enumProducts(int index, QString* productCode) const {
  const QDir folder(productsFolder());
  // Sorting by name keeps an index on the same product from call to call while the folder is
  // unchanged. The code is the file name less its last suffix, so componentPath can rebuild the
  // name by adding ".ini".
  const QFileInfoList records =
      folder.entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
  if (index < 0 || index >= records.size()) return 1;
  *productCode = records[index].completeBaseName();
  return 0;
}

int XdgLauncherPlatform::componentPath(const QString& productCode, const QString& componentCode,
                                       QString* path) const {
  path->clear();
  // The code becomes part of a file name, so a slash or a leading dot is refused to keep the
  // lookup inside the products folder.
  if (productCode.isEmpty() || productCode.contains(QLatin1Char('/')) ||
      productCode.startsWith(QLatin1Char('.'))) {
    return kInstallStateUnknown;
  }
  const auto record = openSettings(productsFolder() + QLatin1Char('/') + productCode +
                                   QStringLiteral(".ini"));
  if (!record) return kInstallStateUnknown;
  if (record->value(QStringLiteral("Component/Code")).toString() != componentCode) {
    return kInstallStateUnknown;
  }
  *path = record->value(QStringLiteral("Component/Path")).toString();
  // From here on *path stays filled in even when the state is broken or absent. An empty or
  // relative path is broken, a path to nothing is absent, and a folder or a file without execute
  // permission is broken again.
  if (!QDir::isAbsolutePath(*path)) return kInstallStateBroken;
  const QFileInfo file(*path);
  if (!file.exists()) return kInstallStateAbsent;
  return file.isFile() && file.isExecutable() ? kInstallStateLocal : kInstallStateBroken;
}

int XdgLauncherPlatform::openDocument(const QString& path, const QString& directory) {
  // A relative path is resolved against the launcher's current folder, not against `directory`.
  const QFileInfo document(path);
  if (!document.exists()) {
    return document.dir().exists() ? kShellFileNotFound : kShellPathNotFound;
  }
  if (!document.isReadable()) return kShellAccessDenied;
  QString opener = qEnvironmentVariable("VELORA_LAUNCHER_OPENER");
  if (opener.isEmpty()) opener = QStringLiteral("xdg-open");
  // An absolute path never starts with a dash, so no opener takes it for an option.
  const int result = spawnDetached({opener, document.absoluteFilePath()}, directory,
                                   !opener.contains(QLatin1Char('/')));
  if (result != 0) {
    qDebug().noquote() << "Could not start" << opener << ":" << qt_error_string(result);
    return shellErrorForErrno(result);
  }
  return kOpenedOk;
}

bool XdgLauncherPlatform::startDetached(const QStringList& argv, const QString& directory,
                                        quint32* error) {
  // PATH is never searched here, so a bare program name fails with ENOENT before anything is
  // spawned.
  if (argv.isEmpty() || !QDir::isAbsolutePath(argv.front())) {
    *error = ENOENT;
    return false;
  }
  const int result = spawnDetached(argv, directory, false);
  *error = static_cast<quint32>(result);
  return result == 0;
}

bool XdgLauncherPlatform::startElevated(const QString& program, const QString&, quint32* error) {
  // Everything installs per user, so no start ever asks to be elevated.
  qDebug().noquote() << "No elevated start for" << program;
  *error = ENOSYS;
  return false;
}
