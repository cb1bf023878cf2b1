// The kinds of manifest rules. To add a data format: a writer in tools/writers/,
// then one entry in the table of rule_kinds.cpp that checks the rule's words
// and adds a job per output file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/databuild/manifest.h"

namespace Tools::DataBuild {

void ExpandRule(Manifest& manifest, const ManifestLine& line, const std::filesystem::path& folder);

// "kind usage" lines, for the builder's help text.
std::vector<std::string> RuleUsages();

}  // namespace Tools::DataBuild
