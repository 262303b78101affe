/*
 * Times RebuildEngines, which fills every engine's address template with the profile's values,
 * percent-encodes them and joins the pieces; the profile below fills the texts those templates
 * name, so each address is built at its full length.
 */
#include <benchmark/benchmark.h>

#include "engines/Catalogue.h"

// The rebuild that "Submit" runs before every run, on a full profile.
static void BM_RebuildAllEngines(benchmark::State &state)
{
    SubmitValues v;
    v[ProjectText::Title] = "Acme Tools & Hardware";
    v[ProjectText::URL] = "http://www.acme.example/index.html";
    // The CR LF line breaks go out inside the query as %0D%0A, each break adding six bytes to the
    // address.
    v[ProjectText::KeyWords] = "tools\r\nhammers\r\nsaws\r\nhardware";
    v[ProjectText::Description] = "Fine tools for every trade, shipped worldwide within two days. 100% guaranteed.";
    v[ProjectText::Company] = "Acme Tools Inc.";
    v[ProjectText::Email] = "jane.doe@acme.example";
    v[ProjectText::First_Name] = "Jane";
    v[ProjectText::Last_Name] = "Doe";
    v[ProjectText::Street] = "1 Main Street";
    v[ProjectText::City] = "Springfield";
    v[ProjectText::State] = "IL";
    v[ProjectText::Zip] = "62701";
    v[ProjectText::Country_ID] = "US";
    v[ProjectText::Country] = "United States";
    v[ProjectText::Phone] = "+1 555 0100";
    v[ProjectText::Fax] = "+1 555 0101";
    // The trailing blanks are kept and encoded as %20.
    v[ProjectText::Excite_Lang] = "French ";
    v[ProjectText::Excite_Cat] = "Small Business ";
    v[ProjectText::Magellan_Lang] = "English";
    v[ProjectText::Magellan_Cat] = "Shopping ";
    v[ProjectText::WebCraw_Lang] = "German";
    v[ProjectText::WebCraw_Cat] = "Careers";
    v[ProjectText::Jayde_Cat] = "Stores and Malls";
    v[ProjectText::Yellow_Cat] = "Business";
    v[ProjectText::Shopping_Cat] = "Business/General";
    v[ProjectText::TotalSeek_Cat] = "Shopping/Home";
    v.Full_Name = "Jane Doe";
    v[ProjectText::AllDeal_Code] = "16";
    v[ProjectText::MSN_Code] = "1266052";
    v[ProjectText::whatUseek_Code] = "363";
    // An index of 17 puts item number 18 into whatUseek's chk{whatUseek_Item} key.
    v.whatUseek_ItemIndex = 17;

    // The one table is reused, so each rebuild overwrites the addresses and names of the one
    // before.
    EngineTable engines;
    for (auto _ : state) {
        RebuildEngines(engines, v);
        benchmark::DoNotOptimize(engines);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RebuildAllEngines)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
