#include "tools/contentgen/Voice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/contentgen/Output.h"
#include "tools/contentgen/Sound.h"

namespace contentgen {

namespace {

constexpr const char *kVoice = "en-us";
constexpr const char *kSpeed = "165";

// Runs espeak-ng with the text as one argument after "--" (no shell in
// between, so no text is read as an option or a command) and
// returns the WAV it writes to its standard output.
bool speak(const std::string &text, Bytes &wav, std::string &error) {
    int pipeEnds[2];
    // Close-on-exec, so that the speakers started by other threads at the
    // same time do not hold this pipe open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    // posix_spawn, not fork: the generator holds every staged file in memory
    // and a fork would copy its page tables for each tip.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    const char *args[] = {"espeak-ng", "-v", kVoice, "-s", kSpeed, "--stdout", "--", text.c_str(), nullptr};
    pid_t child = 0;
    int spawned = posix_spawnp(&child, args[0], &actions, nullptr, const_cast<char *const *>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        error = "cannot start espeak-ng (make deps installs it)";
        return false;
    }
    close(pipeEnds[1]);
    uint8_t buffer[65536];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) wav.insert(wav.end(), buffer, buffer + got);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "espeak-ng failed";
        return false;
    }
    return true;
}

uint32_t le32(const Bytes &b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// 16-bit PCM WAV into samples. espeak-ng writes a streamed header whose
// sizes are unknown, so the data chunk runs to the end of the bytes.
bool decodeWav(const Bytes &wav, Pcm &pcm) {
    if (wav.size() < 44 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    int bits = 0;
    while (at + 8 <= wav.size()) {
        uint32_t size = le32(wav, at + 4);
        if (std::memcmp(wav.data() + at, "fmt ", 4) == 0 && at + 24 <= wav.size()) {
            pcm.channels = wav[at + 10] | (wav[at + 11] << 8);
            pcm.rate = static_cast<int>(le32(wav, at + 12));
            bits = wav[at + 22] | (wav[at + 23] << 8);
        } else if (std::memcmp(wav.data() + at, "data", 4) == 0) {
            if (bits != 16 || pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0) return false;
            size_t begin = at + 8;
            size_t end = wav.size();
            if (size != 0 && size != 0xFFFFFFFFu && size <= wav.size() - begin) end = begin + size;
            pcm.samples.clear();
            for (size_t i = begin; i + 1 < end; i += 2)
                pcm.samples.push_back(static_cast<int16_t>(wav[i] | (wav[i + 1] << 8)) / 32768.0f);
            pcm.samples.resize(pcm.samples.size() - pcm.samples.size() % static_cast<size_t>(pcm.channels));
            return !pcm.samples.empty();
        }
        if (size > wav.size()) return false;
        at += 8 + size + (size & 1);
    }
    return false;
}

} // namespace

std::map<std::string, std::string> readStrings(const std::string &xml) {
    std::map<std::string, std::string> out;
    const std::string open = "<string name=\"";
    size_t at = 0;
    while ((at = xml.find(open, at)) != std::string::npos) {
        size_t keyEnd = xml.find('"', at + open.size());
        if (keyEnd == std::string::npos) break;
        size_t textBegin = xml.find('>', keyEnd);
        if (textBegin == std::string::npos) break;
        if (xml[textBegin - 1] == '/') {
            at = textBegin;
            continue;
        }
        size_t textEnd = xml.find("</string>", textBegin);
        if (textEnd == std::string::npos) break;
        out[xml.substr(at + open.size(), keyEnd - at - open.size())] = xml.substr(textBegin + 1, textEnd - textBegin - 1);
        at = textEnd;
    }
    return out;
}

std::vector<VoiceJob> voiceJobs(const std::string &table, const std::map<std::string, std::string> &strings,
                                std::vector<std::string> &missing) {
    std::vector<VoiceJob> jobs;
    size_t at = 0;
    while (at < table.size()) {
        size_t end = table.find('\n', at);
        if (end == std::string::npos) end = table.size();
        std::string line = table.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        size_t from = 0;
        while (true) {
            size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (fields.size() < 9 || fields[1].empty()) continue;
        auto found = strings.find(fields[8]);
        if (found == strings.end()) {
            missing.push_back(fields[8]);
            continue;
        }
        std::string id = fields[1];
        std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string text = found->second;
        // A written line break is a pause.
        for (size_t p = 0; (p = text.find("\\n", p)) != std::string::npos;) text.replace(p, 2, " ");
        jobs.push_back({"sounds/tutorial/" + id + ".ogg", text, {}, {}});
    }
    return jobs;
}

void speakJobs(std::vector<VoiceJob> &jobs, const std::string &cacheFolder, unsigned threads) {
    auto cacheKey = [&](size_t i) {
        const VoiceJob &job = jobs[i];
        char key[48];
        std::snprintf(key, sizeof key, "%016llx.ogg",
                      static_cast<unsigned long long>(fnv64(job.name + "\n" + job.text + "\n" + kVoice + kSpeed)));
        return std::string(key);
    };
    auto make = [&](size_t i) {
        VoiceJob &job = jobs[i];
        Bytes wav;
        Pcm pcm;
        if (!speak(job.text, wav, job.error)) return;
        if (!decodeWav(wav, pcm)) {
            job.error = "espeak-ng gave no readable sound";
            return;
        }
        job.encoded = encodeOgg(pcm, oggSerialOf(job.name));
        if (job.encoded.empty()) job.error = "cannot encode";
    };
    makeCached(jobs.size(), cacheFolder, threads, cacheKey, [&](size_t i) -> Bytes & { return jobs[i].encoded; }, make);
}

} // namespace contentgen
