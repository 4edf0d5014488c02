"""The second-generation ESI engine in a real Apache."""

from harness import SECOND_ENGINE, EdgeTest, page

SHOP = {
    "/shop/page": page(
        '<esi:eval src="settings" vcx="none"/>'
        '<esi:foreach collection="[tea, gone, mug]">'
        '<esi:try><esi:attempt>'
        '<esi:choose><esi:when test="$(item) == $(QUERY_STRING{hide})"><esi:throw/></esi:when></esi:choose>'
        '<esi:include src="../items/$(item)"/>'
        '</esi:attempt><esi:except>no $(item)</esi:except></esi:try>;'
        '</esi:foreach>'
        '<esi:vars>$total(2)</esi:vars>'),
    "/shop/settings": page(
        '<esi:set name="currency">NZD</esi:set>'
        '<esi:function name="total"><esi:return value="1 + $(ARGS{0}) * 3"/></esi:function>'),
    "/items/tea": page("<esi:vars>tea in $(currency)</esi:vars>"),
    "/items/mug": page("mug"),
}


class SecondEngine(EdgeTest):
    def test_a_page_is_assembled_afresh_from_its_cached_tree(self):
        edge = self.edge(SHOP, SECOND_ENGINE + "CacheParseTrees on")
        for _ in range(3):
            self.assertPage(edge.get("/shop/page?hide=mug"), "tea in NZD;no gone;no mug;7")
        self.assertNotIn("/items/mug", edge.origin.targets())
        self.assertPage(edge.get("/shop/page?hide=tea"), "no tea;no gone;mug;7")

    def test_one_request_can_choose_it(self):
        edge = self.edge({"/": page("<esi:vars>$str(1 + 2 * 3)</esi:vars>")}, "CacheParseTrees on")
        second = {"X-Ombrix-MD-Component": '<md name="vcx-disable-new-esi-proc">off</md>'}
        for _ in range(2):
            self.assertPage(edge.get("/"), "9")
            self.assertPage(edge.get("/", second), "7")

    def test_failures_reach_the_client(self):
        edge = self.edge({
            "/throws": page("secret<esi:throw/>"),
            "/includes": page('secret<esi:include src="/gone"/>'),
            "/own": page("<esi:vars>secret$set_response_code(410, 'sold out')</esi:vars>"),
        }, SECOND_ENGINE)
        for target, status in ("/throws", 500), ("/includes", 404):
            response = edge.get(target)
            self.assertEqual(response.status, status)
            self.assertNotIn("secret", response.text)
        self.assertPage(edge.get("/own"), "sold out", 410)
