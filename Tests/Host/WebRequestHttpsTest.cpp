// https requests check their peer: a loopback server of the test's own with a self-signed certificate
// (made here, for 127.0.0.1) is refused before any request reaches it.
#include "Host/WebRequest.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

// The test starts a TLS server on a loopback port with a certificate that no authority vouches
// for, then sends a request to it and expects a connection error that mentions the certificate.
// The server runs on its own thread while the test thread advances the request. The two deleters
// let unique_ptr release the OpenSSL certificate and key.
struct X509Free
{
    void operator()(X509* cert) const { X509_free(cert); }
};
struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

// A certificate for the name and address 127.0.0.1, valid for a day, signed by its own key.
std::unique_ptr<X509, X509Free> SelfSigned(EVP_PKEY& key)
{
    std::unique_ptr<X509, X509Free> cert(X509_new());
    // The field counts from zero, so 2 means version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting a minute in the past makes the certificate valid already, so its dates are no
    // reason for a refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), &key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
        X509_add_ext(cert.get(), san, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(san);
    }
    // Signing comes last because the signature covers the fields set above.
    X509_sign(cert.get(), &key, EVP_sha256());
    return cert;
}

TEST(WebRequestHttps, ASelfSignedLoopbackServerIsRefusedBeforeAnyRequest)
{
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    ASSERT_NE(key, nullptr);
    const auto cert = SelfSigned(*key);
    httplib::SSLServer server(cert.get(), key.get());
    ASSERT_TRUE(server.is_valid());
    server.set_keep_alive_max_count(1);
    // Atomic because the handler increments it on a server thread.
    std::atomic<int> served{0};
    server.Get("/pic.png", [&served](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("picture", "image/png");
    });
    // Binding before the thread starts makes the port known for the address below.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&server] { server.listen_after_bind(); });

    Host::WebRequest request("GET", "https://127.0.0.1:" + std::to_string(port) + "/pic.png");
    request.SetTimeout(10);
    request.Send();
    // The loop is bounded: a request that never finishes stays InProgress and fails the result
    // check.
    for (int i = 0; i < 1000 && request.Result() == Host::WebResult::InProgress; ++i)
        Host::WebRequest::AdvanceAll(10);
    server.stop();
    // The thread must be joined before it goes out of scope, or its destructor ends the program.
    serving.join();

    EXPECT_EQ(request.Result(), Host::WebResult::ConnectionError) << request.Error();
    EXPECT_NE(request.Error().find("certificate"), std::string::npos) << request.Error();
    EXPECT_TRUE(request.Body().empty());
    EXPECT_EQ(served.load(), 0);
}

}  // namespace
