// Metrics: a few maps under one lock (a request touches it twice).
#include "api/Metrics.h"

#include <sstream>

namespace server {

// Counts events in maps keyed by their label values and writes them out as Prometheus text. The
// recording methods and text() take the same mutex, so one scrape sees maps that agree with each
// other, while the two gauges are atomics set without it. Histogram::add() takes no lock and
// relies on its caller holding m_lock. A labelled series first appears with its first event,
// because the maps create an entry, starting from zero, on use.
void Metrics::Histogram::add(double v) {
    // Bucket counts are cumulative, as the format requires: 0.003 passes over the first three
    // bounds and raises every one from 0.005 up. A value above 2.5 raises none of them and shows
    // only in `count` and `sum`.
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        if (v <= kBuckets[i]) ++counts[i];
    ++count;
    sum += v;
}

void Metrics::request(const std::string& route, int status, double seconds) {
    std::lock_guard lock(m_lock);
    ++m_requests[{route, status}];
    m_latency[route].add(seconds);
}

void Metrics::verification(const std::string& outcome, double cpuSeconds) {
    std::lock_guard lock(m_lock);
    ++m_verifications[outcome];
    m_verifyCpu.add(cpuSeconds);
}

void Metrics::rejection(const std::string& reason) {
    std::lock_guard lock(m_lock);
    ++m_rejections[reason];
}

namespace {
// `labels` holds ready-made pairs without braces, or nothing. The bucket counts are printed as
// they stand, since add() has already made them cumulative; summing them here would count values
// twice.
void histogram(std::ostringstream& out, const std::string& name, const std::string& labels,
               const auto& buckets, const auto& h) {
    // The comma is needed only when another label precedes `le`: {route="x",le="0.005"} against
    // {le="0.005"}.
    const std::string sep = labels.empty() ? "" : ",";
    for (std::size_t i = 0; i < buckets.size(); ++i)
        out << name << "_bucket{" << labels << sep << "le=\"" << buckets[i] << "\"} " << h.counts[i] << "\n";
    // The +Inf bucket must equal the total, so it is taken from `count` and has no slot in
    // `counts`.
    out << name << "_bucket{" << labels << sep << "le=\"+Inf\"} " << h.count << "\n";
    out << name << "_sum" << (labels.empty() ? "" : "{" + labels + "}") << " " << h.sum << "\n";
    out << name << "_count" << (labels.empty() ? "" : "{" + labels + "}") << " " << h.count << "\n";
}
} // namespace

std::string Metrics::text() const {
    std::lock_guard lock(m_lock);
    std::ostringstream out;
    out << "# HELP brickloft_requests_total HTTP requests answered, by route and status.\n"
           "# TYPE brickloft_requests_total counter\n";
    for (const auto& [key, n] : m_requests)
        out << "brickloft_requests_total{route=\"" << key.first << "\",code=\"" << key.second << "\"} " << n
            << "\n";
    out << "# HELP brickloft_request_seconds Time from a request's arrival to its answer.\n"
           "# TYPE brickloft_request_seconds histogram\n";
    for (const auto& [route, h] : m_latency)
        histogram(out, "brickloft_request_seconds", "route=\"" + route + "\"", kBuckets, h);
    out << "# HELP brickloft_verifications_total Replays played again, by outcome.\n"
           "# TYPE brickloft_verifications_total counter\n";
    for (const auto& [outcome, n] : m_verifications)
        out << "brickloft_verifications_total{outcome=\"" << outcome << "\"} " << n << "\n";
    out << "# HELP brickloft_verification_cpu_seconds CPU time of one verification.\n"
           "# TYPE brickloft_verification_cpu_seconds histogram\n";
    histogram(out, "brickloft_verification_cpu_seconds", "", kBuckets, m_verifyCpu);
    out << "# HELP brickloft_rejections_total Requests turned away, by reason.\n"
           "# TYPE brickloft_rejections_total counter\n";
    for (const auto& [reason, n] : m_rejections)
        out << "brickloft_rejections_total{reason=\"" << reason << "\"} " << n << "\n";
    out << "# HELP brickloft_verification_queue Submissions waiting for a verification worker.\n"
           "# TYPE brickloft_verification_queue gauge\n"
        << "brickloft_verification_queue " << m_queueDepth.load() << "\n"
        << "# HELP brickloft_verifications_running Sessions being played again now.\n"
           "# TYPE brickloft_verifications_running gauge\n"
        << "brickloft_verifications_running " << m_running.load() << "\n";
    return out.str();
}

} // namespace server
