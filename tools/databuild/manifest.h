// The description of the sample data set: a text manifest, one rule a line,
//   KIND ARGUMENTS... [key=value...]      # comment
// Each rule becomes one or more jobs, each writing one file below data/resources/.
// The kinds and their arguments are listed in rule_kinds.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tools::DataBuild {

struct Job {
  std::string output;  // lower-case file name below data/resources/
  std::string where;   // "manifest.txt:12", for messages
  // Everything that shapes the bytes besides the input files' contents; with
  // the builder's own hash it stamps the output, so unchanged files are skipped.
  std::string recipe;
  std::vector<std::filesystem::path> inputs;
  std::function<std::vector<std::uint8_t>()> build;
};

struct Settings {
  std::filesystem::path fontFolder = "/usr/share/fonts/truetype/dejavu";
};

struct ManifestLine {
  std::string where;
  std::vector<std::string> arguments;  // the kind first
  std::map<std::string, std::string> options;
};

class Manifest {
 public:
  explicit Manifest(Settings settings) : m_settings(std::move(settings)) {}

  // Reads a manifest file and the files it includes; errors are collected.
  void Load(const std::filesystem::path& path);
  // The same for manifest text already in memory; relative paths resolve against folder.
  void Parse(std::string_view text, const std::string& fileName, const std::filesystem::path& folder);

  const std::vector<Job>& Jobs() const { return m_jobs; }
  const std::vector<std::string>& Errors() const { return m_errors; }

  // Used by the rule kinds.
  const Settings& GetSettings() const { return m_settings; }
  void AddJob(Job job);
  void Error(const std::string& where, const std::string& message);
  // A path a rule names, relative to its manifest's folder: no absolute paths, no "..".
  bool ResolveSource(const ManifestLine& line, const std::filesystem::path& folder, const std::string& relative,
                     std::filesystem::path& out);
  void Include(const ManifestLine& line, const std::filesystem::path& path);

 private:
  Settings m_settings;
  std::vector<Job> m_jobs;
  std::vector<std::string> m_errors;
  std::map<std::string, std::string> m_outputs;  // output name -> where it was defined
  std::vector<std::filesystem::path> m_including;
};

// Splits a line into words; a double-quoted part keeps its spaces. False on an open quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words);

// Output names are lower case (the game hashes names lower-cased), plain file
// names of letters, digits, '_', '-' and '.', with the given extension.
bool IsValidOutputName(std::string_view name, std::string_view extension);

}  // namespace Tools::DataBuild
