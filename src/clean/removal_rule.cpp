#include "clean/removal_rule.h"

namespace clean {

std::string_view extensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return name.substr(dot);
}

bool isSelected(std::string_view name) {
  const std::string_view extension = extensionOf(name);
  if (extension.empty()) return true;
  for (std::string_view listed : removableExtensions) {
    if (extension == listed) return true;
  }
  return false;
}

}  // namespace clean
