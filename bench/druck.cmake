# The print's measurement, a program of its own: the preview's first page and layout, the
# print into a PDF and tlm-katalog's PDF at 10,000 and 100,000 records, each in a process of
# its own for its peak memory, beside Qt's own preview for comparison.
add_executable(tlm_druckbench
    Druckmessung.cpp
    KatalogGenerator.h KatalogGenerator.cpp
    Prozessspeicher.h Prozessspeicher.cpp
)
target_link_libraries(tlm_druckbench PRIVATE tlm_ui tlm_cli)
tlm_warnungen(tlm_druckbench)
