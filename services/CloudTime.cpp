#include "services/CloudTime.h"

#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PlayerPrefs.h"

CloudTime& CloudTime::instance() {
    if (s_instance != nullptr) {
        return *s_instance;
    }
    platform::GameObject* object = platform::GameObject::Find(kObjectName);
    if (object == nullptr) {
        object = platform::GameObject::Create(std::string(kObjectName));
    }
    CloudTime* clock = object->GetComponent<CloudTime>();
    if (clock == nullptr) {
        clock = object->AddComponent<CloudTime>();
        clock->m_ntpTimeOffset = platform::PlayerPrefs::GetInt(kOffsetPrefsKey, 0);
    }
    platform::DontDestroyOnLoad(object);
    s_instance = clock;
    return *clock;
}

void CloudTime::OnDestroy() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void CloudTime::Bootstrap() {
    instance().BootstrapOnce();
}

void CloudTime::BootstrapOnce() {
    m_ntpTimeOffset = platform::PlayerPrefs::GetInt(kOffsetPrefsKey, 0);
    m_systemTimeOffset = 0;
    m_hasBooted = true;
    CheckCloudTime();
}

void CloudTime::Reset() {
    CloudTime& clock = instance();
    clock.m_timeIsReady = false;
    clock.CheckCloudTime();
}

bool CloudTime::IsReady() {
    CloudTime& clock = instance();
    if (!clock.m_timeIsReady) {
        clock.CheckCloudTime();
    }
    return clock.m_timeIsReady;
}

// Until the network measurement exists the stored offset is the measurement, so a booted clock is ready.
void CloudTime::CheckCloudTime() {
    if (!m_hasBooted) {
        return;
    }
    m_timeIsReady = true;
}

platform::DateTime CloudTime::UtcTime() {
    const platform::DateTime now = platform::DeviceClock::Current().UtcNow();
    // Without a running engine there is no scene for the clock object; the stored offset still applies.
    const double offset =
        platform::Engine::Current() != nullptr
            ? static_cast<double>(instance().m_ntpTimeOffset) + instance().m_systemTimeOffset
            : static_cast<double>(platform::PlayerPrefs::GetInt(kOffsetPrefsKey, 0));
    return now.AddSeconds(offset).WithKind(platform::DateTimeKind::Utc);
}

int64_t CloudTime::UtcTimestamp() {
    return UtcTime().ToUnixSeconds();
}

void CloudTime::SetNewNTPTime(int newNTPOffset) {
    m_ntpTimeOffset = newNTPOffset;
    platform::PlayerPrefs::SetInt(kOffsetPrefsKey, newNTPOffset);
    m_timeIsReady = true;
    CloudTimeHasUpdatedDelegate.Raise();
}
