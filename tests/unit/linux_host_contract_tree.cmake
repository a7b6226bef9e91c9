# The Linux host contract's folder, made afresh from the Linux side: the folders, links and FIFO
# of the tree in linux_host_contract_test.cpp (kTree), which writes its files. A Windows program
# under Wine could make neither the links nor two names that differ in letter case alone.
# cmake -Droot=FOLDER -P linux_host_contract_tree.cmake
# The last run left folders the caller may not read.
if(EXISTS ${root})
  execute_process(COMMAND chmod -R u+rwx ${root})
endif()
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root}/top/lib/SteamApps/common ${root}/top/lib/sTeAmApps/odd ${root}/top/sTeAmApps/odd
     ${root}/top/steamapps/common ${root}/elsewhere/data/deeper)
file(CREATE_LINK ../../elsewhere/data ${root}/top/lib/toData SYMBOLIC)
file(CREATE_LINK ../../elsewhere/data/text ${root}/top/lib/toText SYMBOLIC)
file(CREATE_LINK ../../elsewhere/none ${root}/top/lib/dangling SYMBOLIC)
file(CREATE_LINK loop ${root}/top/lib/loop SYMBOLIC)
file(CREATE_LINK lib ${root}/top/toLib SYMBOLIC)
execute_process(COMMAND mkfifo ${root}/top/lib/pipe COMMAND_ERROR_IS_FATAL ANY)
# What the caller may not read (root reads it all: the test asks as nobody where it can).
file(MAKE_DIRECTORY ${root}/top/lib/closed/SteamApps/common)
file(WRITE ${root}/top/lib/secret "not for the caller")
execute_process(COMMAND chmod 000 ${root}/top/lib/closed ${root}/top/lib/secret COMMAND_ERROR_IS_FATAL ANY)
