#include "platform/OptionsStore.h"

#include "core/XOptions.h"

#include <cstdio>

XOptions* OptionsStore::options = nullptr;
std::string OptionsStore::path;

OptionsStore::OptionsStore()
{
    delete OptionsStore::options;
    OptionsStore::options = new XOptions();
}

OptionsStore::~OptionsStore()
{
    delete OptionsStore::options;
    OptionsStore::options = nullptr;
}

bool OptionsStore::Load(std::string x_path)
{
    if (OptionsStore::options == nullptr) {
        return false;
    }
    OptionsStore::path = x_path;
    return OptionsStore::options->Open(x_path);
}

bool OptionsStore::Save()
{
    if (OptionsStore::options == nullptr) {
        return false;
    }
    if (!OptionsStore::options->Save()) {
        std::fprintf(stderr, "quellmark: the options could not be saved to %s\n", OptionsStore::path.c_str());
        return false;
    }
    return true;
}

void OptionsStore::SetOption(std::string key, std::string value)
{
    if (OptionsStore::options != nullptr) {
        OptionsStore::options->Set(key, value, false);
    }
}

std::string OptionsStore::GetOption(std::string key)
{
    return OptionsStore::options == nullptr ? std::string() : OptionsStore::options->Get(key);
}

bool OptionsStore::Exists()
{
    return OptionsStore::options != nullptr;
}
