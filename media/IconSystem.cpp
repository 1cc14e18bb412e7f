#include "IconSystem.h"

#include <new>

namespace {
SystemHolder<IconSystem>* g_iconSystemHolder = nullptr;
} // namespace

template <>
bool SystemHolder<IconSystem>::Create()
{
    m_instance = new (std::nothrow) IconSystem;
    return true;
}

SystemHolder<IconSystem>* GetIconSystemHolder()
{
    if (g_iconSystemHolder == nullptr) {
        g_iconSystemHolder = new SystemHolder<IconSystem>;
        g_iconSystemHolder->Create();
    }
    return g_iconSystemHolder;
}

IconSystem::IconSystem()
{
    IconSystem::Reset();
}

IconSystem::~IconSystem()
{
    IconSystem::Shutdown();
}

bool IconSystem::Reset()
{
    return true;
}

bool IconSystem::Initialize()
{
    return true;
}

bool IconSystem::Shutdown()
{
    return Reset();
}

int IconSystem::LoadIcon(const wxString& path)
{
    for (size_t i = 0; i < m_icons.size(); ++i) {
        if (m_icons[i].m_fileName == path) {
            return static_cast<int>(i);
        }
    }
    m_icons.emplace_back(path);
    if (!m_icons.back().m_paletteIcon.IsOk()) {
        return -1;
    }
    return static_cast<int>(m_icons.size() - 1);
}
